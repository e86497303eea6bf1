#pragma once

#include <rapidcheck.h>

#include <QByteArray>
#include <QtGlobal>
#include <cstdint>
#include <iostream>
#include <string>

// Runs a rapidcheck property with a fixed seed and size, so that every run of the suite
// replays the same cases. RC_PARAMS="seed=... max_success=... max_size=..." overrides each.
// On failure rapidcheck prints the shrunk counterexample; the seed is printed with it.
template <typename Testable>
bool checkSeeded(const std::string &name, std::uint64_t seed, int maxSuccess, int maxSize,
                 Testable &&testable)
{
    rc::detail::TestParams params = rc::detail::configuration().testParams;
    const QByteArray given = qgetenv("RC_PARAMS");
    if (!given.contains("seed="))
        params.seed = seed;
    if (!given.contains("max_success="))
        params.maxSuccess = maxSuccess;
    if (!given.contains("max_size="))
        params.maxSize = maxSize;

    std::cerr << name << ": seed=" << params.seed << " max_success=" << params.maxSuccess
              << " max_size=" << params.maxSize << std::endl;
    rc::detail::TestMetadata metadata;
    metadata.id = name;
    metadata.description = name;
    const rc::detail::TestResult result =
        rc::detail::checkTestable(std::forward<Testable>(testable), metadata, params);
    rc::detail::printResultMessage(result, std::cerr);
    std::cerr << std::endl;
    const bool passed = result.template is<rc::detail::SuccessResult>();
    if (!passed)
        std::cerr << name << " failed with seed=" << params.seed
                  << "; RC_PARAMS=\"seed=" << params.seed << "\" replays it" << std::endl;
    return passed;
}
