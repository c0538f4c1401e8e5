#include "engine/copy_engine.h"
