// run_command against a bare posix_spawn + waitpid of the same program.
#include "system/command.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

// posix_spawn takes the environment explicitly; passing this gives /bin/true the benchmark's own
// environment.
extern char** environ;

static void BM_run_command_true(benchmark::State& state) {
    const QStringList argv = {QStringLiteral("/bin/true")};
    for (auto _ : state) {
        benchmark::DoNotOptimize(quorvane::run_command(argv));
    }
}
// Wall-clock time, because most of each iteration is spent waiting on the child, which this
// process's CPU time would not show.
BENCHMARK(BM_run_command_true)->Unit(benchmark::kMicrosecond)->UseRealTime();

static void BM_bare_posix_spawn_true(benchmark::State& state) {
    char program[] = "/bin/true";
    char* argv[] = {program, nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("posix_spawn failed");
            break;
        }
        int status = 0;
        // Reaping each child keeps finished processes from piling up over thousands of iterations.
        waitpid(pid, &status, 0);
    }
}
BENCHMARK(BM_bare_posix_spawn_true)->Unit(benchmark::kMicrosecond)->UseRealTime();
