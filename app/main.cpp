/*
 * Passes the command line to runGame, with full screen chosen at compile time.
 */
#include "app/Game.h"

#ifndef ZORVEL_FULLSCREEN
// A value defined by the build takes precedence over this one.
#define ZORVEL_FULLSCREEN 0
#endif

int main(int argc, char** argv) { return pelk::runGame(argc, argv, ZORVEL_FULLSCREEN != 0); }
