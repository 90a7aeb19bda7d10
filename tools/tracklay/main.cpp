// br_track_lay: lays the generated tracks of the stage catalogue; see TrackLay.h.

#include <iostream>
#include <string>
#include <vector>

#include "TrackLay.h"

int main(int argc, char** argv) {
    return tracklay::Main(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
