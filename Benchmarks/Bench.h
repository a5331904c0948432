/*
 * Ties a benchmark's argument to the size of its project: the macro registers 2000 and 20000, and
 * a function that passes state.range() to LargeProject gets a sandbox filled with that many norm
 * items.
 */
#pragma once

#include "Source/Entry/Common/KPFDorvaUtils.h"
#include "Workbench/Kit/KPFSandbox.h"

#include <benchmark/benchmark.h>

/// Registers a benchmark for projects of 2,000 and 20,000 norm items.
#define DORVA_BENCHMARK(name, function)                                                                                \
    BENCHMARK(function)->Name(name)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)

struct LargeProject : KPFSandbox
{
    explicit LargeProject(int64_t normItemCount, int normDB = NormDB::Building2018)
        : KPFSandbox(KPFProjectOptions(normDB))
    {
        add.fillLarge(int(normItemCount));
    }
};
