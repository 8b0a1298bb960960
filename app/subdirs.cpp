#include "app/subdirs.h"
