#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace corvane {

// What screen readers read from the kit's text field (AppTextField).
//
// Qt Quick 6.4 hands a text input's `text` to accessibility clients even when
// it is a password edit. The kit's field therefore gets its own accessible
// interface: it reads the field's `screenReaderText` (bullets for a password,
// the text otherwise), `accessibleName` and `accessibleDescription`, and
// behaves as Qt's own for the rest (role, states, geometry, children, caret,
// selection, the focus action).
//
// The factory is installed when the application library is loaded, and
// again by the application's entry point; it takes any text input that
// declares a `screenReaderText` property.
QAccessibleInterface *fieldAccessibleFactory(const QString &className, QObject *object);

}  // namespace corvane
