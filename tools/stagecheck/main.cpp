// br_stage_check: every stage of the catalogue (or the template files named) walked on its
// navigation mesh; see StageCheck.h for what is checked.

#include <iostream>
#include <string>
#include <vector>

#include "StageCheck.h"

int main(int argc, char** argv) {
    return stagecheck::Main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
