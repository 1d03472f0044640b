// The attacker's half of the swap tests: run as another user, it exchanges
// two names in a shared folder as fast as it can, each exchange one atomic
// step, until the file STOP is gone (or a couple of minutes have passed, so
// that a test that failed part-way leaves nothing running).
//   name_swapper FOLDER NAME SPARE STOP
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <chrono>

int main(int argc, char** argv) {
    if (argc != 5 || chdir(argv[1]) != 0) return 2;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (access(argv[4], F_OK) == 0 && std::chrono::steady_clock::now() < end) {
        // Failures (the name taken by root's file for a moment) are retried.
        for (int i = 0; i < 1000; ++i) renameat2(AT_FDCWD, argv[3], AT_FDCWD, argv[2], RENAME_EXCHANGE);
    }
    return 0;
}
