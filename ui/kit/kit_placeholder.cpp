// Replaced by the control kit.
