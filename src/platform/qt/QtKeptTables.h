#pragma once
// Tables that keep what the back-end made once (icons, shaped lines, fonts, measured widths) for
// the next use, by a text key.

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <mutex>

namespace pux_qt {

/// The table of values of type V kept for the application object of the moment, for the
/// window's thread only: emptied when the application object goes or another one replaces it
/// (its values hold that application's fonts and pictures). Never destroyed, as the application
/// object is not: at the process's end what its values hold may be gone before a table destroyed
/// there could let go of them.
template <class V>
QHash<QString, V>& ApplicationTable() {
    static QHash<QString, V>& s_table = *new QHash<QString, V>;
    static QPointer<QCoreApplication> s_pOwner;
    if (s_pOwner != QCoreApplication::instance()) {
        s_table.clear();
        s_pOwner = QCoreApplication::instance();
        if (s_pOwner) QObject::connect(s_pOwner, &QObject::destroyed, [] { s_table.clear(); });
    }
    return s_table;
}

/// A table any thread may read and fill (a print job's thread measures too), behind a lock;
/// emptied when it reaches its largest size. Made once and never destroyed (see above).
template <class V>
class CLockedTable {
public:
    explicit CLockedTable(int nMostEntries) : m_nMostEntries(nMostEntries) {}
    bool Find(const QString& key, V& value) {
        const std::lock_guard lock(m_mutex);
        const auto it = m_values.constFind(key);
        if (it == m_values.constEnd()) return false;
        value = it.value();
        return true;
    }
    void Keep(const QString& key, const V& value) {
        const std::lock_guard lock(m_mutex);
        if (m_values.size() >= m_nMostEntries) m_values.clear();
        m_values.insert(key, value);
    }

private:
    std::mutex m_mutex;
    QHash<QString, V> m_values;
    int m_nMostEntries;
};

}  // namespace pux_qt
