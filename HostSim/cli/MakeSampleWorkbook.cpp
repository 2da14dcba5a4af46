// Builds the bundled sample workbook from its readable TSV: each line that is neither empty nor a
// "#" comment holds discipline, IFC class, predefined type, property set and property, tab separated.
//   make_sample_workbook SAMPLE.tsv OUT.xlsx
#include "support/WorkbookBuilder.hpp"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " SAMPLE.tsv OUT.xlsx\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    std::vector<GridmarkTest::MappingRow> rows;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        if (fields.size() < 4 || fields.size() > 5) {
            std::cerr << argv[1] << ":" << number << ": expected 5 tab-separated fields\n";
            return 1;
        }
        fields.resize(5);
        rows.push_back({fields[0], fields[1], fields[2], fields[3], fields[4]});
    }
    try {
        GridmarkTest::WriteIndustryMappingWorkbook(argv[2], rows);
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    return 0;
}
