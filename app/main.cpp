// towertaxi: the game, windowed or headless.
#include <iostream>

#include "app/Program.h"

int main(int argc, char** argv) { return app::runProgram(argc, argv, std::cout, std::cerr); }
