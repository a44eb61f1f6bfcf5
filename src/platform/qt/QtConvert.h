#pragma once
// Conversions between the platform layer's types and Qt's. Private to the Qt
// back-end: only .cpp files of this folder include it (it pulls in Qt headers).

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <string>
#include <string_view>

#include "platform/Colour.h"
#include "platform/Geometry.h"

namespace pux_qt {

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// A dialog's caption as its window title: a caption taken from the command that opens the
/// dialog ("Edit lesson...") drops the dots that promise a dialog, since it is the dialog.
inline QString ToWindowTitle(std::string_view caption) {
    QString title = ToQString(caption).trimmed();
    if (title.endsWith(QStringLiteral("...")))
        title.chop(3);
    else if (title.endsWith(QChar(0x2026)))
        title.chop(1);
    return title.trimmed();
}

inline std::string FromQString(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

/// The colour without its top-byte mark.
inline QColor ToQColor(COLORREF colour) {
    return QColor(static_cast<int>(GetRValue(colour)), static_cast<int>(GetGValue(colour)),
                  static_cast<int>(GetBValue(colour)));
}

inline COLORREF FromQColor(const QColor& colour) {
    return RGB(static_cast<unsigned>(colour.red()), static_cast<unsigned>(colour.green()),
               static_cast<unsigned>(colour.blue()));
}

/// Our rectangles exclude their right and bottom edges, as QRect's width and height do.
inline QRect ToQRect(const CRect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

inline CRect FromQRect(const QRect& rect) {
    return CRect(rect.x(), rect.y(), rect.x() + rect.width(), rect.y() + rect.height());
}

inline QPoint ToQPoint(const CPoint& p) { return QPoint(p.x, p.y); }
inline CPoint FromQPoint(const QPoint& p) { return CPoint(p.x(), p.y()); }
inline CSize FromQSize(const QSize& s) { return CSize(s.width(), s.height()); }

}  // namespace pux_qt
