#pragma once

#include "web/ApiError.h"

#include <optional>
#include <utility>
#include <variant>

// The outcome of a studio web call: its value or an ApiError.
template <typename T>
class ApiResult {
public:
    ApiResult(T value) : m_outcome(std::move(value)) {}
    ApiResult(ApiError error) : m_outcome(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(m_outcome); }
    const T& value() const { return std::get<T>(m_outcome); }
    const ApiError& error() const { return std::get<ApiError>(m_outcome); }

    bool operator==(const ApiResult&) const = default;

private:
    std::variant<T, ApiError> m_outcome;
};

// The outcome of a call that gives no value.
template <>
class ApiResult<void> {
public:
    ApiResult() = default;
    ApiResult(ApiError error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error.has_value(); }
    const ApiError& error() const { return *m_error; }

    bool operator==(const ApiResult&) const = default;

private:
    std::optional<ApiError> m_error;
};
