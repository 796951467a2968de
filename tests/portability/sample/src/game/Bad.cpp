// A game source that reaches for the system itself.
#include <cstdio>
int Id() { return getpid(); }
// getpid() in a comment is no call.
#include <sys/wait.h>
