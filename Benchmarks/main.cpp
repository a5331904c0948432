#include "Benchmarks/Bench.h"
#include "Host/UI/KPFDesktop.h"

#include <QApplication>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Each benchmark runs in a process of its own, so that its peak memory is its own: a process never gives its high
// mark back, and the allocator keeps what an earlier benchmark freed, so in one shared process every figure after the
// largest would inherit it. The driver lists the benchmarks that the filter picks and starts itself once for each.

namespace {

constexpr char kAloneVariable[] = "DORVA_BENCH_ALONE";
constexpr char kQuietVariable[] = "DORVA_BENCH_QUIET";

/// Adds the process's peak resident memory to every result, as `peakMB`.
class PeakMemoryReporter : public benchmark::ConsoleReporter
{
public:
    PeakMemoryReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    bool ReportContext(const Context& context) override
    {
        return qEnvironmentVariableIsSet(kQuietVariable) || ConsoleReporter::ReportContext(context);
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::vector<Run> measured = runs;
        for (Run& run : measured)
            run.counters["peakMB"] = benchmark::Counter(double(usage.ru_maxrss) / 1024);
        ConsoleReporter::ReportRuns(measured);
    }
};

/// Runs this program again with the arguments, and waits. Gives what it printed when asked to, and its exit status.
int runSelf(const std::vector<std::string>& arguments, std::string* output = nullptr)
{
    int pipeEnds[2] = {-1, -1};
    if (output && pipe(pipeEnds) != 0)
        return 1;
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        if (output) {
            dup2(pipeEnds[1], STDOUT_FILENO);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    if (output) {
        close(pipeEnds[1]);
        char buffer[4096];
        ssize_t count = 0;
        while ((count = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            output->append(buffer, size_t(count));
        close(pipeEnds[0]);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0)
        return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

/// A pattern that matches the name alone, in the syntax of the benchmark library's filter.
std::string exactly(const QString& name)
{
    std::string pattern = "^";
    for (const char c : name.toStdString()) {
        if (std::string_view(".[]()*+?^$|{}\\").find(c) != std::string_view::npos)
            pattern += '\\';
        pattern += c;
    }
    return pattern + '$';
}

bool isFilter(const std::string& argument)
{
    return argument.rfind("--benchmark_filter=", 0) == 0;
}

/// Lists the benchmarks that the arguments pick, then runs each alone.
int runEachAlone(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    std::string listing;
    std::vector<std::string> listArguments = arguments;
    listArguments.push_back("--benchmark_list_tests=true");
    if (runSelf(listArguments, &listing) != 0)
        return 1;

    setenv(kAloneVariable, "1", 1);
    int status = 0;
    for (const QString& name : QString::fromStdString(listing).split('\n', Qt::SkipEmptyParts)) {
        std::vector<std::string> runArguments;
        for (const std::string& argument : arguments) {
            if (!isFilter(argument))
                runArguments.push_back(argument);
        }
        runArguments.push_back("--benchmark_filter=" + exactly(name.trimmed()));
        status = std::max(status, runSelf(runArguments));
        setenv(kQuietVariable, "1", 1);
    }
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    const bool isListing = std::any_of(argv + 1, argv + argc, [](const char* argument) {
        return std::string(argument).rfind("--benchmark_list_tests", 0) == 0;
    });
    if (!isListing && !qEnvironmentVariableIsSet(kAloneVariable))
        return runEachAlone(argc, argv);

    benchmark::Initialize(&argc, argv);
    KPFBuildTree::useOffscreenPlatform();
    const QTemporaryDir settings;
    KPFBuildTree::useSettingsFolder(settings.path());
    QApplication application(argc, argv);
    applyHostStyle(application);
    PeakMemoryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}
