#pragma once

#include <QAccessibleWidget>

class QPlainTextEdit;
class QTextCursor;

// What a screen reader sees of a text box: its text, to read and select, and to write only
// while the box itself takes typing; a read-only box offers no editable text.
class TextBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit TextBoxAccessible(QPlainTextEdit *box);

    // For QAccessible::installFactory: the interface of every plain text box.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType t) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    using QAccessibleWidget::text;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    // Each does nothing while the box is read-only.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    QPlainTextEdit *box() const;
    bool writable() const;
    // A cursor on the box's text that selects from start to end, both kept within the text.
    QTextCursor span(int startOffset, int endOffset) const;
};
