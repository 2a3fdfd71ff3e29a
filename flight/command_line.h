// The command-line pieces that simhost's flight commands (fly, serve) read
// their options with. No state.
#pragma once

#include <initializer_list>
#include <string>

// Prints what is wrong with the options of `simhost COMMAND`, then where
// they are explained. Returns 2, the exit status of a usage error.
int CommandUsageError(const char *command, const std::string &what);

// The value of option argv[*i], one of the options `valued` that take a
// value; *i moves onto the value. Null, with what is wrong in `error`, for
// an unknown option, an argument that is no option, or a missing value.
const char *OptionValue(int argc, char **argv, int *i, std::initializer_list<const char *> valued,
                        std::string *error);
