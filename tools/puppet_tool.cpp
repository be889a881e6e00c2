/*
 * Passes the arguments after the program name to RunPuppetTool and exits with its result.
 */
#include "tools/puppet/PuppetText.h"

#include <iostream>

int main(int argc, char** argv)
{
    return Lumra::RunPuppetTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
