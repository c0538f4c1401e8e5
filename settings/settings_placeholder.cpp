// Replaced by the profile component and the settings file.
