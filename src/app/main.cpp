/*
 * Passes the arguments to the client and turns an escaping standard exception into exit code 2.
 */
#include <cstdio>

#include "app/client.h"

int main(int argc, char** argv) {
    try {
        return noxa::RunClient(std::vector<std::string>(argv, argv + argc));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "noxa: %s\n", error.what());
        return 2;
    }
}
