// The benchmarks' launcher: reads CLOCK_MONOTONIC, puts it in the
// environment as VELMORADE_BENCH_T0 and replaces itself with the program to
// measure, so that the time counted starts just before the kernel loads it.
// Being this small, it also leaves nothing in the peak resident memory that
// the program inherits across the exec (Linux carries ru_maxrss over).
//
//     bench_exec PROGRAM [ARGUMENT...]
#include <cstdio>
#include <ctime>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    const long long ns = static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
    setenv("VELMORADE_BENCH_T0", std::to_string(ns).c_str(), 1);
    execv(argv[1], argv + 1);
    std::perror(argv[1]);
    return 127;
}
