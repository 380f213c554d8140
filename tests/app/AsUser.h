#pragma once
// Runs part of a test in a child process as an unprivileged user, so that
// file permissions hold although the tests run as root (root reads and
// writes whatever the mode bits say). The child is this test program, given
// "--scenario NAME"; it prints "key=value" lines that the test checks.

#include <map>
#include <string>
#include <vector>

using TScenario = int (*)();

struct TScenarioRegistrar {
    TScenarioRegistrar(const char *name, TScenario scenario);
};

#define KELVADOR_SCENARIO(name)                                                                                        \
    static int Scenario_##name();                                                                                      \
    static const TScenarioRegistrar Registrar_##name(#name, Scenario_##name);                                          \
    static int Scenario_##name()

// Runs the named scenario (exits with 0 when it ran to its end). Returns its
// "key=value" lines; "exit" holds the child's exit status.
std::map<std::string, std::string> RunAsUser(const std::string &name);

// In the child: the scenario's exit code, or -1 when argv names none.
int RunScenarioFromArgs(int argc, char **argv);

// Prints one result line of a scenario.
void Report(const std::string &key, const std::string &value);
