#pragma once

// The one-colour PNG writer lives with the graphics tests that draw them too.
#include "graphics/tests/SolidPng.h"
