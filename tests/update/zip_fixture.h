#pragma once

// Test packages built at run time with Python's zipfile, and a byte-exact picture of a folder.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QString>

// Writes a zip file from a JSON list of entries, each an object with
//   "name"      the stored name, taken as it stands (also "../x", "/x", "a\\b"),
//   "data"      the content as text (UTF-8) or "size" for that many pseudo-random bytes,
//   "kind"      "file", "dir" (the default for a name ending in "/") or "symlink" (data =
//               link target),
//   "mode"      Unix permission bits (default 0644 for files),
//   "stored"    true to store without compression (default: deflated).
// Returns Python's error output, empty on success.
inline QString BuildZip(const QString& zipFile, const QByteArray& entriesJson)
{
    static const char* const script = R"PY(
import json, random, sys, zipfile
out, entries = sys.argv[1], json.loads(sys.stdin.read())
rnd = random.Random(7)
with zipfile.ZipFile(out, "w") as z:
    for e in entries:
        kind = e.get("kind", "dir" if e["name"].endswith("/") else "file")
        info = zipfile.ZipInfo(e["name"], date_time=(2026, 4, 14, 12, 0, 0))
        info.create_system = 3
        if kind == "dir":
            info.external_attr = (0o40755 << 16) | 0x10
            z.writestr(info, b"")
            continue
        if kind == "symlink":
            info.external_attr = 0o120777 << 16
            z.writestr(info, e["data"].encode())
            continue
        info.external_attr = (0o100000 | e.get("mode", 0o644)) << 16
        info.compress_type = zipfile.ZIP_STORED if e.get("stored") else zipfile.ZIP_DEFLATED
        data = e["data"].encode() if "data" in e else bytes(rnd.getrandbits(8) for _ in range(e["size"]))
        z.writestr(info, data)
)PY";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(script), zipFile});
    if (!python.waitForStarted())
        return QStringLiteral("/usr/bin/python3 does not start");
    python.write(entriesJson);
    python.closeWriteChannel();
    python.waitForFinished(60000);
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        return QString::fromUtf8(python.readAllStandardError());
    return {};
}

// Everything below `root` (not following links): "d path", "f path" with the bytes and the
// permission bits, "l path" with the link target.
inline QMap<QString, QByteArray> FolderPicture(const QString& root)
{
    QMap<QString, QByteArray> picture;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        const QString rel = base.relativeFilePath(path);
        if (info.isSymLink()) {
            picture.insert(QStringLiteral("l ") + rel, info.symLinkTarget().toUtf8());
        } else if (info.isDir()) {
            picture.insert(QStringLiteral("d ") + rel, QByteArray());
        } else {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            picture.insert(QStringLiteral("f ") + rel,
                           QByteArray::number(int(info.permissions()), 16) + ':' + file.readAll());
        }
    }
    return picture;
}
