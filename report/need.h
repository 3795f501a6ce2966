#pragma once
// Use of a control or object that does not exist is a programming error. It
// must not be a null dereference: it throws, and the last-resort handler at the
// entry point from Qt reports it.
#include <memory>
#include <stdexcept>
#include <string>

namespace report {

template <class T>
T& Need(T* p, const char* what) {
    if (!p)
        throw std::logic_error(std::string("missing object: ") + what);
    return *p;
}

template <class T>
T& Need(const std::shared_ptr<T>& p, const char* what) {
    return Need(p.get(), what);
}

}  // namespace report
