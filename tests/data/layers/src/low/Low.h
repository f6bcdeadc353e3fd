#pragma once

#include <string>

#include "high/High.h"
#include "low/Other.h"
