#pragma once

#include <memory>

#include "platform/core/Function.hpp"
#include "platform/core/Table.hpp"

namespace gv {

// Puts one operation of an add-on controls object on a table as a function field that is called
// with the table first: operation(object, key) or operation(object).
template <class Controls>
void installKeyOperation(const TablePtr& object, const char* name,
                         const std::shared_ptr<Controls>& controls,
                         void (Controls::*operation)(const Value&)) {
    object->set(name, makeProcedure([controls, operation](const Args& args) {
                    (controls.get()->*operation)(arg(args, 1));
                }));
}

template <class Controls>
void installOperation(const TablePtr& object, const char* name,
                      const std::shared_ptr<Controls>& controls, void (Controls::*operation)()) {
    object->set(name, makeProcedure(
                          [controls, operation](const Args&) { (controls.get()->*operation)(); }));
}

}  // namespace gv
