#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <type_traits>
#include <utility>

// A lazy coroutine: `Task<T> f(...)` starts when it is awaited (co_await f())
// or handed to a TaskScope, and resumes its awaiter when it returns. A Task
// owns its frame: destroying a suspended Task destroys the whole chain of
// coroutines below it, so their awaiters must undo their registrations in
// their destructors (the awaiters of core/Await.h do).
//
// Coroutine parameters are copied into the frame: take them by value, never
// by reference, because the caller's objects may be gone at the first wait.
//
// Await only named objects: `auto t = f(a, b); auto r = co_await std::move(t);`
// and `auto w = awaiter(...); co_await w;`. The compiler this project is built
// with destroys some temporaries of an await expression twice (arguments made
// by conversion, lambdas turned into std::function), so a temporary must never
// be part of one.
template <typename T = void>
class Task;

namespace TaskDetail {

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <typename Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> h) noexcept
    {
        const std::coroutine_handle<> next = h.promise().continuation;
        return next ? next : std::noop_coroutine();
    }
    void await_resume() const noexcept {}
};

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { std::terminate(); }
};

template <typename T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object();
    template <typename U>
    void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object();
    void return_void() {}
};

} // namespace TaskDetail

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = TaskDetail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    explicit Task(Handle h) : m_handle(h) {}
    Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    Task& operator=(Task&&) = delete;
    ~Task()
    {
        if (m_handle)
            m_handle.destroy();
    }

    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept
    {
        m_handle.promise().continuation = awaiting;
        return m_handle;
    }
    T await_resume()
    {
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_handle.promise().value);
    }

private:
    Handle m_handle;
};

namespace TaskDetail {

template <typename T>
Task<T> Promise<T>::get_return_object()
{
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> Promise<void>::get_return_object()
{
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

} // namespace TaskDetail

// Owns coroutines that run on their own (not awaited by another coroutine).
// Destroying the scope destroys every one still suspended; their `done`
// callbacks then never run. Not thread-safe: use it on one thread.
class TaskScope {
public:
    TaskScope() = default;
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;
    ~TaskScope()
    {
        const std::set<void*> roots = std::exchange(m_roots, {});
        for (void* frame : roots)
            std::coroutine_handle<>::from_address(frame).destroy();
    }

    // Starts `task` at once; it runs until its first wait before spawn()
    // returns. `done` runs after it has finished.
    void spawn(Task<void> task, std::function<void()> done = {})
    {
        Root root = run(std::move(task), std::move(done));
        root.handle.promise().scope = this;
        m_roots.insert(root.handle.address());
        root.handle.resume();
    }

    bool empty() const { return m_roots.empty(); }

private:
    struct Root {
        struct promise_type {
            TaskScope* scope = nullptr;
            Root get_return_object() { return Root{std::coroutine_handle<promise_type>::from_promise(*this)}; }
            std::suspend_always initial_suspend() noexcept { return {}; }
            std::suspend_never final_suspend() noexcept
            {
                scope->m_roots.erase(std::coroutine_handle<promise_type>::from_promise(*this).address());
                return {};
            }
            void return_void() {}
            void unhandled_exception() noexcept { std::terminate(); }
        };
        std::coroutine_handle<promise_type> handle;
    };

    static Root run(Task<void> task, std::function<void()> done)
    {
        co_await std::move(task);
        if (done)
            done();
    }

    std::set<void*> m_roots;
};
