#pragma once
// A hierarchical key store in one INI file: keys are paths of names
// separated by "\" (compared without regard to ASCII case), each holding
// named values of a numbered kind with raw bytes. A section per key, a line
// per value, "name=kind:hex bytes". Every change rewrites the file through a
// new file renamed over the old one, readable by the user alone.

#include <cstdint>
#include <string>
#include <vector>

namespace hk {

class KeyStore {
public:
    explicit KeyStore(std::string file) : m_file(std::move(file)) {}

    // Whether the key, or a key below it, exists.
    bool KeyExists(const std::string& key) const;
    // Makes the key when it is missing.
    bool CreateKey(const std::string& key);
    bool ReadValue(const std::string& key, const std::string& name, std::vector<uint8_t>* data, uint32_t* kind) const;
    bool WriteValue(const std::string& key, const std::string& name, uint32_t kind, const std::vector<uint8_t>& data);
    bool DeleteValue(const std::string& key, const std::string& name);

    const std::string& File() const { return m_file; }

private:
    struct Value {
        std::string name;
        uint32_t kind = 0;
        std::vector<uint8_t> data;
    };
    struct Key {
        std::string path;
        std::vector<Value> values;
    };

    std::vector<Key> Load() const;
    bool Save(const std::vector<Key>& keys) const;

    std::string m_file;
};

// Normal form of a key path: "\" and "/" both separate, empty names dropped.
std::string NormalKeyPath(const std::string& key);

} // namespace hk
