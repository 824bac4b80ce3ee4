/*
 * Gives Qt Quick text inputs that declare a screenReaderText property an accessible interface of
 * their own, so screen readers read that property as the value instead of the input's text.
 * fieldAccessibleFactory selects those items, and FieldAccessible answers each call from the
 * item's live QML properties, keeping no state beyond the item itself. Its tree methods gather the
 * accessible children again on every call by walking the visible child items. Its parent climbs to
 * the nearest accessible ancestor or the window. The factory is installed when the library starts,
 * and the installation is posted to the main thread when loading happens on another thread.
 */
#include "field_accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

namespace corvane {

namespace {

// Qt Quick keeps "Accessible.ignored" on the attached object, which is a
// child QObject of the item.
bool isIgnored(const QQuickItem *item) {
    // Only the first attached object found is read; an item without one counts as not ignored.
    for (const QObject *child : item->children()) {
        if (child->inherits("QQuickAccessibleAttached")) {
            return child->property("ignored").toBool();
        }
    }
    return false;
}

// The accessible items under `item`, looking through plain containers (a
// Loader, a background) as Qt Quick does.
void collectAccessibleChildren(const QQuickItem *item, QList<QQuickItem *> &out) {
    // An invisible item is skipped together with its whole subtree. An item that has an interface
    // ends the descent, so its own children are left to that interface and a nested field is
    // listed only once.
    for (QQuickItem *child : item->childItems()) {
        if (!child->isVisible()) {
            continue;
        }
        if (QAccessible::queryAccessibleInterface(child) != nullptr) {
            if (!isIgnored(child)) {
                out.append(child);
            }
        } else {
            collectAccessibleChildren(child, out);
        }
    }
}

class FieldAccessible : public QAccessibleObject,
                        public QAccessibleTextInterface,
                        public QAccessibleActionInterface {
public:
    explicit FieldAccessible(QQuickItem *item) : QAccessibleObject(item) {}

    QQuickItem *item() const { return static_cast<QQuickItem *>(object()); }

    QWindow *window() const override { return item()->window(); }

    // When the window's content item is reached, the window itself is the parent; otherwise the
    // first ancestor with an interface is. An item with no accessible ancestor falls back to the
    // window, or to nullptr when it has no window.
    QAccessibleInterface *parent() const override {
        QQuickItem *parentItem = item()->parentItem();
        QQuickWindow *itemWindow = item()->window();
        while (parentItem != nullptr) {
            if (itemWindow != nullptr && parentItem == itemWindow->contentItem()) {
                return QAccessible::queryAccessibleInterface(itemWindow);
            }
            if (QAccessibleInterface *accessible =
                    QAccessible::queryAccessibleInterface(parentItem)) {
                return accessible;
            }
            parentItem = parentItem->parentItem();
        }
        return itemWindow != nullptr ? QAccessible::queryAccessibleInterface(itemWindow) : nullptr;
    }

    int childCount() const override { return children().size(); }

    // The children are gathered again on each call, so an index holds only while the item tree
    // stays the same.
    QAccessibleInterface *child(int index) const override {
        const QList<QQuickItem *> items = children();
        if (index < 0 || index >= items.size()) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(items.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override {
        if (child == nullptr) {
            return -1;
        }
        // A child whose object is not a QQuickItem casts to nullptr, which indexOf reports as -1.
        return children().indexOf(qobject_cast<QQuickItem *>(child->object()));
    }

    // The first child whose global rectangle contains the point wins; the point is in the same
    // global coordinates that rect() uses.
    QAccessibleInterface *childAt(int x, int y) const override {
        const QList<QQuickItem *> items = children();
        for (QQuickItem *child : items) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(child);
            if (accessible != nullptr && accessible->rect().contains(x, y)) {
                return accessible;
            }
        }
        return nullptr;
    }

    // The value is screenReaderText and never the input's own text, which keeps a password's
    // characters away from accessibility clients. A missing property reads as an empty string.
    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                return item()->property("accessibleName").toString();
            case QAccessible::Description:
                return item()->property("accessibleDescription").toString();
            case QAccessible::Value:
                return item()->property("screenReaderText").toString();
            default:
                return QString();
        }
    }

    // Accessibility clients cannot write the text.
    void setText(QAccessible::Text, const QString &) override {}

    // Returns global coordinates with width and height truncated: an item 120.7 wide gives 120. An
    // item that is hidden or has no window gets an empty rectangle.
    QRect rect() const override {
        const QQuickItem *field = item();
        if (field->window() == nullptr || !field->isVisible()) {
            return QRect();
        }
        const QPointF topLeft = field->mapToGlobal(QPointF(0, 0));
        return QRect(topLeft.toPoint(), QSize(int(field->width()), int(field->height())));
    }

    QAccessible::Role role() const override { return QAccessible::EditableText; }

    // readOnly and password are read by property name; an item without them reads false, so it
    // counts as editable and not as a password edit.
    QAccessible::State state() const override {
        const QQuickItem *field = item();
        QAccessible::State state;
        const bool readOnly = field->property("readOnly").toBool();
        state.focusable = true;
        state.focused = field->hasActiveFocus();
        state.passwordEdit = field->property("password").toBool();
        state.readOnly = readOnly;
        state.editable = !readOnly;
        state.selectableText = true;
        state.disabled = !field->isEnabled();
        // The field also counts as invisible when its window is hidden or when it is fully
        // transparent, not only when its own visible flag is off.
        state.invisible = field->window() == nullptr || !field->window()->isVisible() ||
                          !field->isVisible() || qFuzzyIsNull(field->opacity());
        return state;
    }

    // Both extra interfaces are this same object, cast to the matching base so the returned
    // pointer is adjusted for multiple inheritance.
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface *>(this);
        }
        if (type == QAccessible::ActionInterface) {
            return static_cast<QAccessibleActionInterface *>(this);
        }
        return QAccessibleObject::interface_cast(type);
    }

    // Text: what may be read, with the field's caret and selection.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
        // Only index 0 exists; any other index reports the empty range 0 to 0.
        if (selectionIndex == 0) {
            *startOffset = item()->property("selectionStart").toInt();
            *endOffset = item()->property("selectionEnd").toInt();
        }
    }
    // A selection counts only when its start and end differ, so a bare caret is no selection.
    int selectionCount() const override {
        return item()->property("selectionStart").toInt() !=
                       item()->property("selectionEnd").toInt()
                   ? 1
                   : 0;
    }
    // Requests to change the selection from outside are ignored.
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return item()->property("cursorPosition").toInt(); }
    // A client may move the caret; the request is written to the item's cursorPosition property.
    void setCursorPosition(int position) override {
        item()->setProperty("cursorPosition", position);
    }
    // Offsets index screenReaderText and not the typed text: reading offsets 1 to 3 of "abcde"
    // gives "bc", and the character count matches what is read.
    QString text(int startOffset, int endOffset) const override {
        return text(QAccessible::Value).mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return text(QAccessible::Value).size(); }
    // No per-character geometry or hit testing: these return an empty rectangle and -1.
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // There are no text attributes, so the reported run is the single offset asked for.
    QString attributes(int offset, int *startOffset, int *endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return QString();
    }

    // Actions: a screen reader can move the focus here.
    QStringList actionNames() const override { return {setFocusAction()}; }
    // Any action name other than the focus action is ignored.
    void doAction(const QString &actionName) override {
        if (actionName == setFocusAction()) {
            item()->forceActiveFocus(Qt::OtherFocusReason);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    // Built from the live item tree on every call; nothing is cached between calls.
    QList<QQuickItem *> children() const {
        QList<QQuickItem *> items;
        collectAccessibleChildren(item(), items);
        return items;
    }
};

void installFieldAccessibleFactory() {
    // The host loads the library on a thread of its own while it makes the
    // window; the list of factories belongs to the main thread, which takes
    // the factory at its next turn of the event loop, before any frame.
    QCoreApplication *application = QCoreApplication::instance();
    // When no application instance exists yet, the factory is installed directly on the current
    // thread.
    if (application != nullptr && QThread::currentThread() != application->thread()) {
        QMetaObject::invokeMethod(
            application, [] { QAccessible::installFactory(&fieldAccessibleFactory); },
            Qt::QueuedConnection);
        return;
    }
    QAccessible::installFactory(&fieldAccessibleFactory);
}

// Installed with the library, after Qt Quick's own factory: factories
// installed later are asked first.
Q_COREAPP_STARTUP_FUNCTION(installFieldAccessibleFactory)

}  // namespace

// The class name argument is unused, and only the object decides. Items that are not a
// QQuickTextInput, or that lack screenReaderText, get nullptr and are left to the factories
// installed before this one.
QAccessibleInterface *fieldAccessibleFactory(const QString &, QObject *object) {
    auto *item = qobject_cast<QQuickItem *>(object);
    if (item == nullptr || !item->inherits("QQuickTextInput") ||
        item->metaObject()->indexOfProperty("screenReaderText") < 0) {
        return nullptr;
    }
    return new FieldAccessible(item);
}

}  // namespace corvane
