/*
 * Builds the candidate names for a file written beside its final one, drawing random tails from
 * one generator shared by the whole process.
 */
#include "core/files/temporary_name.h"

#include <cstdio>
#include <mutex>
#include <random>

namespace vorlith {

std::string temporary_name(const std::string& final_name, const std::string& suffix, unsigned attempt) {
    if (attempt == 0)
        return final_name + suffix;
    static std::mutex lock;
    static std::mt19937 random{std::random_device{}()};
    unsigned tail;
    {
        // Each draw changes the generator's state, so threads take turns.
        const std::lock_guard<std::mutex> held(lock);
        tail = static_cast<unsigned>(random());
    }
    char text[16];
    std::snprintf(text, sizeof text, "-%08x", tail);
    return final_name + suffix + text;
}

} // namespace vorlith
