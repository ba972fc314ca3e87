// What the fuzz targets do with the geometries they have read. The sanitizers are the judges, and one promise is
// checked besides: a call that is short of memory or cancelled either fails or answers as it does undisturbed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "geometry/records.hpp"

// The leading bytes of an input, which choose what is asked. When they run out, every choice is the first.
class choices {
public:
    explicit choices(std::string_view bytes) : bytes_(bytes) {}

    bool exhausted() const { return bytes_.empty(); }
    uint8_t byte() {
        if (exhausted()) return 0;
        const char first = bytes_.front();
        bytes_.remove_prefix(1);
        return static_cast<uint8_t>(first);
    }
    template <class Options>
    auto pick(const Options& options) {
        return options[byte() % std::size(options)];
    }

private:
    std::string_view bytes_;
};

// How many bytes exercise_operator takes its choices from.
inline constexpr size_t operator_choices = 20;

inline std::string text_of(const uint8_t* data, size_t size) { return {data, data + size}; }

// Observes and converts the geometry, and writes it in every format and reads that back.
void exercise_formats(spatialobject& geometry);

struct operands {
    owned_geometry a, b;
    double unit = 1;  // what widths and tolerances are multiples of
};

// Makes one call or one engine run. Calls fill caches in their inputs, so each attempt asks for fresh ones.
void exercise_operator(choices chosen, const std::function<operands()>& make_operands);
