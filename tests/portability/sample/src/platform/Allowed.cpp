// The platform may call the system.
#include <unistd.h>
int Id() { return getpid(); }
