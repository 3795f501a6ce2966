#pragma once
// Use of a control or object that does not exist is a programming error. It
// must not be a null dereference: it throws, and the last-resort handler at the
// entry point from Qt reports it.
//
// The usual form names the missing object by the expression itself:
//     NEED(Container_1_Title()).GetTextFieldValue()
// throws "missing object: Container_1_Title()" when the panel is not there.
#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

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

}  // namespace platform

#define NEED(expr) ::platform::Need((expr), #expr)
