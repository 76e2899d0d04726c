#pragma once
// Player data: blocks that each own one model and save it whole through a data plant.

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "events/event.h"
#include "events/event_dispatcher.h"

namespace App::Data {

// Marks a model class: a plain record of public fields, saved by field name.
class IDataModel {};

// The storage back end: models travel as their JSON form, under a block name.
class IDataPlant {
public:
    virtual ~IDataPlant() = default;
    virtual void SaveData(const std::string& block, const nlohmann::json& value) = 0;
    // The stored model of the block, or none when nothing is stored (or what was stored cannot be read).
    virtual std::optional<nlohmann::json> LoadData(const std::string& block) = 0;
    virtual void DeleteAll() = 0;
    // Moves what is stored for the block out of the way (kept, not deleted) after it could not be read, so the
    // block can start again from its defaults without losing the player's data.
    virtual void SetAsideUnreadable(const std::string& block, const std::string& reason) = 0;

    template <class T>
    void SaveData(const std::string& block, const T& value) {
        SaveData(block, nlohmann::json(value));
    }
    template <class T>
    std::optional<T> LoadData(const std::string& block);
};

// DataBlock<> is the base of every block; DataBlock<T> owns a model of class T.
template <class T = void>
class DataBlock;

// A block could not be written: (block name, what went wrong). Its model stays in memory and is written
// again with the next save of any block.
class DataSaveFailedEvent : public Tolmar::EventCenter::EventBase<std::string, std::string> {
public:
    const std::string& Block() const { return Field1(); }
    const std::string& Reason() const { return Field2(); }
};

template <>
class DataBlock<void> : public Tolmar::EventCenter::IEventSender {
public:
    virtual ~DataBlock();

    IDataPlant* Plant() const { return _plant; }
    void SetPlant(IDataPlant* plant) { _plant = plant; }

    Tolmar::EventCenter::EventDispatcher& Dispatcher() const override;
    // Connects the block to a plant; what an earlier plant could not write is its own concern no more.
    virtual void Setup(IDataPlant* plant);
    // Writes the model whole, after the blocks whose last write failed. A write that fails (a full disk)
    // never raises: it is logged and announced with DataSaveFailedEvent, and play goes on with the model in
    // memory, to be written again next time.
    void Save();
    virtual void Load() = 0;
    virtual const std::string& BlockName() const = 0;

    // Blocks whose last write failed, in the order they failed.
    static const std::vector<DataBlock<>*>& Unsaved() { return UnsavedBlocks(); }

protected:
    // Writes the model through the plant; raises when it cannot.
    virtual void Write() = 0;

private:
    void TryWrite();
    static std::vector<DataBlock<>*>& UnsavedBlocks();

    IDataPlant* _plant = nullptr;
};

template <class T>
class DataBlock : public DataBlock<> {
public:
    // The block name: the model's simple class name ("SettingsDataModel").
    static const std::string& Name() {
        static const std::string name = engine::SimpleTypeName(typeid(T));
        return name;
    }

    T* Model() const { return _model.get(); }
    void SetModel(std::unique_ptr<T> model) { _model = std::move(model); }

    const std::string& BlockName() const override { return Name(); }
    // What the plant holds, or a fresh default model (not saved until a value changes). Stored data that
    // cannot be read is set aside by the plant and the block starts from its defaults.
    void Load() override {
        std::optional<T> loaded;
        try {
            loaded = Plant()->template LoadData<T>(Name());
        } catch (const std::exception& e) {
            Plant()->SetAsideUnreadable(Name(), e.what());
        }
        _model = std::make_unique<T>(loaded ? std::move(*loaded) : T{});
    }

protected:
    void Write() override { Plant()->SaveData(Name(), *_model); }

private:
    std::unique_ptr<T> _model;
};

// Stored data that is readable but does not fit the model class.
class ModelFormatError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

template <class T>
std::optional<T> IDataPlant::LoadData(const std::string& block) {
    std::optional<nlohmann::json> stored = LoadData(block);
    if (!stored) return std::nullopt;
    try {
        return stored->get<T>();
    } catch (const nlohmann::json::exception& e) {
        throw ModelFormatError("block " + block + ": " + e.what());
    }
}

}  // namespace App::Data
