// The command-line pieces of simhost's flight commands. No state.
#include "flight/command_line.h"

#include <cstdio>

int CommandUsageError(const char *command, const std::string &what)
{
    std::fprintf(stderr, "simhost %s: %s\nRun 'simhost %s --help' for its options.\n", command, what.c_str(),
                 command);
    return 2;
}

const char *OptionValue(int argc, char **argv, int *i, std::initializer_list<const char *> valued,
                        std::string *error)
{
    std::string arg = argv[*i];
    bool known = false;
    for (const char *option : valued)
        known = known || arg == option;
    if (!known) {
        *error = arg.size() > 1 && arg[0] == '-' ? "unknown option '" + arg + "'"
                                                 : "unexpected argument '" + arg + "'";
        return nullptr;
    }
    if (*i + 1 >= argc) {
        *error = arg + " needs a value";
        return nullptr;
    }
    return argv[++*i];
}
