#pragma once

#include "low/Other.h"
