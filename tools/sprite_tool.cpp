/*
 * Passes the arguments after the program name to RunSpriteTool and exits with its result.
 */
#include "tools/sprite/SpriteTools.h"

#include <iostream>

int main(int argc, char** argv)
{
    return Lumra::Tools::RunSpriteTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
