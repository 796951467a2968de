// Never part of the build: the stack's test compiles it to see the core
// refused a header of the units above it. The first include must resolve.
#include "core/EntitiesManager.h"
#include "units/Citizen.h"
