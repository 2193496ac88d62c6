#pragma once

#include "engine/assets/importer.h"
#include "engine/reflect/serializer.h"
#include "support/content.h"

namespace noxa::test {

/// Runs files straight through their importers, with no bundle in between, so that a fault is thrown at the test.
class Imported final : ImportSink {
public:
    explicit Imported(Files files);

    /// By "file" or "file/part", without the extension. Throws `Error` if there is no such object.
    template <class T>
    T& Get(const std::string& name) {
        return static_cast<T&>(Find(name, TypeOf<T>()));
    }

    /// Resolves references among the files.
    const JsonLoader& Loader() override { return m_Loader; }
    /// What the importers said of the files, each line after its file's name.
    const std::vector<std::string>& Warnings() const { return m_Warnings; }

private:
    Object& Find(const std::string& name, const Type& type);
    void Import(const std::string& name, const std::string& path);
    void Add(Object& object) override { m_Objects.emplace(m_Importing.back(), object); }
    void AddPart(std::string_view part, Object& object) override;
    void Warn(std::string_view message) override;

    Files m_Files;
    JsonLoader m_Loader;
    std::vector<std::string> m_Importing;
    std::vector<std::string> m_Warnings;
    std::multimap<std::string, Ref<Object>> m_Objects;
};

}  // namespace noxa::test
