// Result<T>: a value or the ErrorChain that explains why there is none.
// Failures travel as values through every layer; only the run sequence turns
// one into output and an exit status.
#pragma once

#include <optional>
#include <utility>
#include <variant>

#include "error_chain.h"

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(ErrorChain error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  ErrorChain& error() & { return std::get<1>(state_); }
  const ErrorChain& error() const& { return std::get<1>(state_); }
  ErrorChain&& error() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, ErrorChain> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(ErrorChain error) : error_(std::move(error)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }

  ErrorChain& error() & { return *error_; }
  const ErrorChain& error() const& { return *error_; }
  ErrorChain&& error() && { return std::move(*error_); }

 private:
  std::optional<ErrorChain> error_;
};
