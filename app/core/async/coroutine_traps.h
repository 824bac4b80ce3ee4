#pragma once

// Writing co_await safely with GCC 12 (the compiler of every build).
//
// GCC 12 mishandles three forms written inside the operand of a co_await
// (the awaited call's arguments included): it destroys the temporary twice,
// or destroys one it never built.
//
//   - a braced aggregate or braced temporary:  co_await f(Options{1, 2}), co_await f({})
//   - a capturing lambda:                      co_await f([this] { ... })
//   - the conditional operator:                co_await f(on ? a : b)
//
// Build such a value in a named local first and pass the local:
//
//   const QString value = on ? QStringLiteral("true") : QStringLiteral("false");
//   co_await store->write(key, value);
//
// Comments at the places that rely on this point here instead of restating it.
//
// A fourth: `co_return m_member;` in a coroutine that returns by value may
// move from the member instead of copying it, leaving the object's own
// copy empty. Copy the member into a local and return the local:
//
//   std::vector<Key> keys = m_kept->keys;
//   co_return keys;
