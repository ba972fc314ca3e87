// Whether a function refuses each of its pointer arguments when it is null, with the others given.
//
//     const auto supply = [&]<class T>(std::type_identity<T>) -> T { ... };  // a usable argument of each type
//     EXPECT_NULLS_REFUSED(vxgeo_blob_tell, supply, 0u);
//     EXPECT_NULLS_REFUSED(vxgeo_blob_free, supply, nullptr);  // answers nothing
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

#include "support/output.hpp"

// What a function answers when it refuses; nullptr stands for nothing.
template <class Result>
using answer_when_refused = std::conditional_t<std::is_void_v<Result>, std::nullptr_t, Result>;

// Calls the function once for each pointer parameter that is not listed as optional, with that one null and every
// other argument from supply(std::type_identity<T>). Each call must answer `failure` and report `code` once.
template <class Result, class... Parameters, class Supply>
void expect_nulls_refused(const char* name, Result (*function)(Parameters...), Supply supply,
                          answer_when_refused<Result> failure, std::initializer_list<size_t> optional = {},
                          const char* code = "UVX_1") {
    constexpr bool is_pointer[] = {std::is_pointer_v<Parameters>...};
    [&]<size_t... Index>(std::index_sequence<Index...>) {
        for (size_t nulled = 0; nulled < sizeof...(Parameters); ++nulled) {
            if (!is_pointer[nulled] || std::find(optional.begin(), optional.end(), nulled) != optional.end()) continue;
            SCOPED_TRACE(testing::Message() << name << " with argument " << nulled << " null");
            std::tuple<Parameters...> arguments{
                (Index == nulled ? Parameters{} : supply(std::type_identity<Parameters>{}))...};
            const std::string codes = reported_codes([&] {
                if constexpr (std::is_void_v<Result>) {
                    std::apply(function, arguments);
                } else {
                    EXPECT_EQ(std::apply(function, arguments), failure);
                }
            });
            EXPECT_EQ(codes, code);
        }
    }
    (std::index_sequence_for<Parameters...>{});
}

#define EXPECT_NULLS_REFUSED(function, ...) expect_nulls_refused(#function, function, __VA_ARGS__)
