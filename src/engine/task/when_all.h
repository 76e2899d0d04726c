#pragma once
// WhenAll: one task that finishes when every given task has finished.
//
//   co_await WhenAll(LoadA(), LoadB());                  Task<> when all are Task<>, else a tuple of the
//   auto [a, b] = co_await WhenAll(GetInt(), GetText());  results (std::monostate for a Task<> among them)
//   co_await WhenAll(std::move(tasks), token);           a vector: Task<> or Task<std::vector<T>>
//
// The tasks are already running (they start eagerly); WhenAll waits for all of them, then ends with the first
// failure in argument order (a fault before a cancellation) or with the results. A cancelled token ends the
// wait at once with OperationCanceled; the tasks run on by themselves, and their failures go to the
// unobserved-failure handler.

#include <array>
#include <cstddef>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/task/cancellation.h"
#include "engine/task/task.h"

namespace engine {
namespace detail {

// Settled waits end only by the token, so every task is waited for whatever its outcome.
template <class T>
TaskWait Settled(const Task<T>& task, const CancellationToken& token) noexcept {
    return TaskAccess::WaitFor(task, token);
}

inline void ThrowFirstFailure(const std::exception_ptr* errors, size_t count) {
    std::exception_ptr canceled;
    for (size_t i = 0; i < count; ++i) {
        if (!errors[i]) continue;
        if (!IsCancellation(errors[i])) std::rethrow_exception(errors[i]);
        if (!canceled) canceled = errors[i];
    }
    if (canceled) std::rethrow_exception(canceled);
}

template <class T>
using ResultOf = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
ResultOf<T> TakeResult(Task<T>& task) {
    if constexpr (std::is_void_v<T>) {
        return {};
    } else {
        return std::move(task.Result());
    }
}

template <class... Ts>
using WhenAllTask = std::conditional_t<(std::is_void_v<Ts> && ...), Task<>, Task<std::tuple<ResultOf<Ts>...>>>;

template <class... Ts>
WhenAllTask<Ts...> WhenAllOf(CancellationToken token, Task<Ts>... tasks) {
    if (!(tasks.IsValid() && ...)) throw std::logic_error("WhenAll of an empty task");
    constexpr size_t count = sizeof...(Ts);
    std::array<TaskPromiseBase*, count> promises{&TaskAccess::HandleOf(tasks).promise()...};
    std::array<std::coroutine_handle<>, count> handles{TaskAccess::HandleOf(tasks)...};
    for (size_t i = 0; i < count; ++i) co_await TaskWait(handles[i], promises[i], token);
    std::array<std::exception_ptr, count> errors;
    for (size_t i = 0; i < count; ++i) errors[i] = promises[i]->Error();
    ThrowFirstFailure(errors.data(), errors.size());
    if constexpr ((std::is_void_v<Ts> && ...)) {
        co_return;
    } else {
        co_return std::tuple<ResultOf<Ts>...>(TakeResult(tasks)...);
    }
}

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

template <class Arg>
constexpr bool IsTaskArgument = IsTask<std::remove_cvref_t<Arg>>::value && !std::is_lvalue_reference_v<Arg>;
template <class Arg>
constexpr bool IsTokenArgument = std::is_same_v<std::remove_cvref_t<Arg>, CancellationToken>;

template <class... Args>
constexpr bool IsWhenAllArguments() {
    constexpr size_t count = sizeof...(Args);
    constexpr bool tasks[] = {IsTaskArgument<Args>...};
    constexpr bool tokens[] = {IsTokenArgument<Args>...};
    for (size_t i = 0; i + 1 < count; ++i) {
        if (!tasks[i]) return false;
    }
    return tasks[count - 1] || (count > 1 && tokens[count - 1]);
}

}  // namespace detail

// Variadic: tasks given by value (calls or std::move), optionally followed by a CancellationToken.
template <class... Args>
requires(sizeof...(Args) > 0 && detail::IsWhenAllArguments<Args...>()) auto WhenAll(Args&&... args) {
    constexpr size_t count = sizeof...(Args);
    using Last = std::tuple_element_t<count - 1, std::tuple<Args...>>;
    if constexpr (detail::IsTokenArgument<Last>) {
        auto all = std::forward_as_tuple(std::forward<Args>(args)...);
        return [&]<size_t... I>(std::index_sequence<I...>) {
            return detail::WhenAllOf(std::get<count - 1>(all), std::move(std::get<I>(all))...);
        }
        (std::make_index_sequence<count - 1>{});
    } else {
        return detail::WhenAllOf(CancellationToken{}, std::move(args)...);
    }
}

template <class T>
Task<std::conditional_t<std::is_void_v<T>, void, std::vector<T>>> WhenAll(std::vector<Task<T>> tasks,
                                                                          CancellationToken token = {}) {
    for (const auto& task : tasks) co_await detail::Settled(task, token);
    std::vector<std::exception_ptr> errors;
    errors.reserve(tasks.size());
    for (const auto& task : tasks) errors.push_back(task.Exception());
    detail::ThrowFirstFailure(errors.data(), errors.size());
    if constexpr (std::is_void_v<T>) {
        co_return;
    } else {
        std::vector<T> results;
        results.reserve(tasks.size());
        for (auto& task : tasks) results.push_back(std::move(task.Result()));
        co_return results;
    }
}

}  // namespace engine
