// The program's entry point is SDL's: where an app starts elsewhere
// (Android's activity, iOS, Windows) SDL_main.h makes this main SDL_main,
// which SDL2main calls once SDL is ready; on Linux it is main itself. The
// game's own start is HearthguardMain (app/main.cpp).
#include <SDL_main.h>

int HearthguardMain(int argc, char** argv);

int main(int argc, char* argv[]) { return HearthguardMain(argc, argv); }
