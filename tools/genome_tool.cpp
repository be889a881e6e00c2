// Prints a reference pet's genome columns from readable alleles.
//
//   genome_tool [--columns] FILE|-
//
// FILE holds the alleles in the form described in tools/genome/GenomeText.h.
// The output is one SQL values fragment in column order
// (cms1..cms22, sex_cms, xir1..xir16, x_inactivation_info, types_of_sex_cms);
// --columns prints the matching column-name fragment instead.
#include "tools/genome/GenomeText.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    using namespace Lumra;
    const std::string usage = "usage: genome_tool [--columns] FILE|-";
    if (argc == 2 && std::string(argv[1]) == "--columns") {
        std::cout << Tools::GenomeColumnsSql() << "\n";
        return 0;
    }
    if (argc != 2) {
        std::cerr << usage << "\n";
        return 2;
    }
    const std::string path = argv[1];
    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << "genome_tool: cannot open " << path << "\n";
            return 1;
        }
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    DnaRecord record;
    std::string error;
    std::vector<std::string> warnings;
    if (!Tools::ReadGenomeText(text, record, error, warnings)) {
        std::cerr << "genome_tool: " << path << ": " << error << "\n";
        return 1;
    }
    for (const std::string& w : warnings) {
        std::cerr << "genome_tool: " << path << ": warning: " << w << "\n";
    }
    std::cout << Tools::GenomeValuesSql(record) << "\n";
    return 0;
}
