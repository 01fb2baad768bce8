/*
 * Forks a child to run the body and hands its result back as the exit status.
 */
#include "support/Unprivileged.hpp"

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

int runUnprivileged(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // The group goes first: once setuid has given up root, setgid would be refused.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(255);
        _exit(body() & 0xff);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace testing_support
