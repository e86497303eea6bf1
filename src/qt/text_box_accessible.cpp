/*
 * Answers a screen reader's questions from the live text box, keeping no copy of its text, caret
 * or selection. Offsets that come in go through span(), which clamps them to the text and returns
 * a cursor; reading, selecting, moving the caret and editing work through that cursor. Edits, and
 * the offer of the editable interface, depend on writable(), which is asked at each call.
 */
#include "text_box_accessible.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

TextBoxAccessible::TextBoxAccessible(QPlainTextEdit *box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{
}

QAccessibleInterface *TextBoxAccessible::create(const QString &className, QObject *object)
{
    // Qt asks with the object's class name and then with those of its base classes, so an exact
    // match still serves subclasses, and null leaves the other names to be tried.
    if (className != QLatin1String(QPlainTextEdit::staticMetaObject.className()))
        return nullptr;
    auto *box = qobject_cast<QPlainTextEdit *>(object);
    return box ? new TextBoxAccessible(box) : nullptr;
}

QPlainTextEdit *TextBoxAccessible::box() const
{
    // The cast holds because the constructor accepts nothing but a QPlainTextEdit.
    return static_cast<QPlainTextEdit *>(widget());
}

bool TextBoxAccessible::writable() const
{
    return !box()->isReadOnly();
}

QAccessible::State TextBoxAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = !writable();
    s.editable = writable();
    s.multiLine = true;
    s.selectableText = box()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse) ||
                       box()->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard);
    return s;
}

void *TextBoxAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The caller casts the void pointer straight back to the interface it asked for. With several
    // bases, each one sits at its own address, so the static_cast must pick the right one first.
    if (t == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    // Asked anew on each use, so that the box's read-only setting decides, whenever it was set.
    if (t == QAccessible::EditableTextInterface)
        return writable() ? static_cast<QAccessibleEditableTextInterface *>(this) : nullptr;
    return QAccessibleWidget::interface_cast(t);
}

QTextCursor TextBoxAccessible::span(int startOffset, int endOffset) const
{
    // In a text of 5 characters, span(-2, 9) selects 0 to 5. Equal offsets give a bare caret with
    // nothing selected. The anchor stays at the start offset and the caret ends at the end offset.
    const int count = characterCount();
    QTextCursor cursor(box()->document());
    cursor.setPosition(qBound(0, startOffset, count));
    cursor.setPosition(qBound(0, endOffset, count), QTextCursor::KeepAnchor);
    return cursor;
}

void TextBoxAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    // With no selection, or an index other than 0, both offsets stay 0.
    const QTextCursor cursor = box()->textCursor();
    if (selectionIndex == 0 && cursor.hasSelection()) {
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    }
}

int TextBoxAccessible::selectionCount() const
{
    return box()->textCursor().hasSelection() ? 1 : 0;
}

void TextBoxAccessible::addSelection(int startOffset, int endOffset)
{
    // The box holds one selection: a new one takes the place of the old.
    setSelection(0, startOffset, endOffset);
}

void TextBoxAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    // textCursor() returns a copy, so the box changes only when the cursor is set back.
    QTextCursor cursor = box()->textCursor();
    cursor.clearSelection();
    box()->setTextCursor(cursor);
}

void TextBoxAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        box()->setTextCursor(span(startOffset, endOffset));
}

int TextBoxAccessible::cursorPosition() const
{
    return box()->textCursor().position();
}

void TextBoxAccessible::setCursorPosition(int position)
{
    // An empty span also drops any selection the box had.
    box()->setTextCursor(span(position, position));
}

QString TextBoxAccessible::text(int startOffset, int endOffset) const
{
    // Between paragraphs a text cursor reads U+2029; a screen reader expects a line feed.
    return span(startOffset, endOffset)
        .selectedText()
        .replace(QChar(QChar::ParagraphSeparator), QLatin1Char('\n'));
}

// An empty document counts 1, so an empty box gives 0.
int TextBoxAccessible::characterCount() const
{
    // The document counts the paragraph separator after its last paragraph too.
    return box()->document()->characterCount() - 1;
}

QRect TextBoxAccessible::characterRect(int offset) const
{
    const QTextCursor at = span(offset, offset);
    // The cursor rectangle gives place and height but only a caret's width, so the width comes
    // from the character itself. At the end of the text there is no character and the width is 0.
    QRect rect = box()->cursorRect(at);
    const QString character = text(at.position(), at.position() + 1);
    rect.setWidth(QFontMetrics(box()->font()).horizontalAdvance(character));
    return QRect(box()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int TextBoxAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint inViewport = box()->viewport()->mapFromGlobal(point);
    // cursorForPosition() gives the nearest position even for a point outside, so such points must
    // be turned away first.
    if (!box()->viewport()->rect().contains(inViewport))
        return -1;
    return box()->cursorForPosition(inViewport).position();
}

void TextBoxAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    // The box scrolls to its caret; the caret goes to the end first, so that the start is
    // shown even where the whole span does not fit.
    box()->setTextCursor(span(endIndex, endIndex));
    box()->ensureCursorVisible();
    // The caret is left at startIndex with nothing selected.
    box()->setTextCursor(span(startIndex, startIndex));
    box()->ensureCursorVisible();
}

QString TextBoxAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    // The whole text has one font and colour, the box's own.
    Q_UNUSED(offset);
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void TextBoxAccessible::deleteText(int startOffset, int endOffset)
{
    // A cursor edits the document directly, past the widget's read-only setting, so each edit has
    // to test it here.
    if (writable())
        span(startOffset, endOffset).removeSelectedText();
}

void TextBoxAccessible::insertText(int offset, const QString &text)
{
    if (writable())
        span(offset, offset).insertText(text);
}

void TextBoxAccessible::replaceText(int startOffset, int endOffset, const QString &text)
{
    // Inserting through a cursor with a selection replaces the selected text; with equal offsets
    // this is a plain insertion.
    if (writable())
        span(startOffset, endOffset).insertText(text);
}
