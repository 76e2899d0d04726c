// The asynchronous forms of AssetBundle: slow work (file reads, deciphering, image decoding) runs on a
// background thread and hands its result to the main thread, where the tasks complete.

#include <set>

#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/bundle_error.h"
#include "engine/bundle/zip_reader.h"
#include "engine/platform/background_thread.h"
#include "engine/task/completion_source.h"
#include "engine/task/main_thread.h"

namespace engine {

// A decode in progress for one manifest index, held in pending_ until its result reaches the main
// thread. Later loads that need the same image add a waiter here instead of reading and decoding
// it again.
struct AssetBundle::PendingDecode {
    // The only copies of the waiters' sources: dropping them (Unload) cancels the waiting loads.
    std::vector<TaskCompletionSource<>> waiters;
};

namespace {

// Runs `work` in the background (platform::RunInBackgroundThread) and `finish(result or error)` on the main
// thread afterwards. The work owns everything it touches; nothing of the caller is shared with the thread.
template <class Result, class Work, class Finish>
void RunInBackground(Work work, Finish finish) {
    MainThread::Install();
    // Each begin is matched by one EndBackgroundWork: in the worker after it has posted, or in the
    // catch below when the thread cannot be started.
    MainThread::BeginBackgroundWork();
    auto run = [work = std::move(work), finish = std::move(finish)]() mutable {
        // Stays empty when the work throws, so `finish` gets either a value or an error and must
        // test the error first.
        auto result = std::make_shared<std::optional<Result>>();
        std::exception_ptr error;
        try {
            result->emplace(work());
        } catch (...) {
            error = std::current_exception();
        }
        // Posting comes before EndBackgroundWork, so the work never counts as ended while its
        // result is still to be queued.
        MainThread::Post([finish = std::move(finish), result, error]() mutable { finish(std::move(*result), error); });
        MainThread::EndBackgroundWork();
    };
    try {
        platform::RunInBackgroundThread(std::move(run));
    } catch (...) {
        MainThread::EndBackgroundWork();
        throw;
    }
}

// The caller's task and the source copied into the callback share one state. Whatever `open`
// throws on the worker crosses over as an exception_ptr and faults the task.
Task<std::shared_ptr<AssetBundle>> OpenInBackground(std::function<std::shared_ptr<AssetBundle>()> open) {
    TaskCompletionSource<std::shared_ptr<AssetBundle>> source;
    auto task = source.Task();
    RunInBackground<std::shared_ptr<AssetBundle>>(
        std::move(open),
        [source](std::optional<std::shared_ptr<AssetBundle>> bundle, std::exception_ptr error) mutable {
            if (error) {
                source.SetException(error);
            } else {
                source.SetResult(std::move(*bundle));
            }
        });
    return task;
}

}  // namespace

Task<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromFileAsync(std::filesystem::path path, Decipher decipher) {
    // The lambda owns the path and the function because it runs after this call has returned.
    // `decipher` is called on the background thread, so it must not touch state that belongs to
    // the main thread. An empty function selects the plain overload.
    return OpenInBackground([path = std::move(path), decipher = std::move(decipher)] {
        return decipher ? LoadFromFile(path, decipher) : LoadFromFile(path);
    });
}

Task<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromMemoryAsync(platform::Bytes bytes, std::string label) {
    // Captures of a non-mutable lambda are const, so the bytes sit behind a shared_ptr to let them
    // be moved out, and copies of the std::function share one buffer. The move empties that
    // buffer, so the lambda is good for one call.
    auto data = std::make_shared<platform::Bytes>(std::move(bytes));
    return OpenInBackground([data, label = std::move(label)] { return LoadFromMemory(std::move(*data), label); });
}

// Starts a decode for each image, or joins the one already running, then waits for them all. The
// archive is read here, on the caller's thread, and only DecodeTexture runs in the background.
// With indices {3, 7} and 3 already cached, just 7 is read and waited for.
Task<> AssetBundle::DecodeInBackground(std::vector<size_t> indices, CancellationToken token) {
    std::vector<Task<>> waits;
    for (size_t index : indices) {
        if (Cached(index)) continue;
        // operator[] adds a null slot when the index is new, and null means that no decode is
        // running yet. References into a std::map survive other insertions.
        std::shared_ptr<PendingDecode>& pending = pending_[index];
        if (!pending) {
            const ManifestAsset& asset = manifest_.assets[index];
            platform::Bytes data;
            try {
                data = zip_->Read(asset.file, asset.name);
            } catch (...) {
                // Removes the slot added above, so a failed read leaves no entry behind. `pending`
                // refers into that slot and must not be used after the erase.
                pending_.erase(index);
                throw;
            }
            pending = std::make_shared<PendingDecode>();
            // A weak pointer, so a running decode does not keep the bundle alive. The worker gets
            // its own data and encoding and never touches the bundle; only the callback on the
            // main thread locks the pointer.
            std::weak_ptr<AssetBundle> weak = std::static_pointer_cast<AssetBundle>(shared_from_this());
            RunInBackground<DecodedImage>(
                [data = std::move(data), encoding = asset.encoding] { return DecodeTexture(data, encoding); },
                [weak, index](std::optional<DecodedImage> image, std::exception_ptr error) mutable {
                    auto self = weak.lock();
                    if (!self) return;
                    auto it = self->pending_.find(index);
                    if (it == self->pending_.end()) return;  // unloaded meanwhile; the waiters were cancelled
                    // The waiters are taken out and the entry erased before any of them completes,
                    // because a resumed load may call back into this bundle and change pending_.
                    auto waiters = std::move(it->second->waiters);
                    self->pending_.erase(it);
                    if (error) {
                        // Name the bundle and asset, as a synchronous load does.
                        try {
                            std::rethrow_exception(error);
                        } catch (const std::exception& failure) {
                            // An exception not derived from std::exception lands in the empty
                            // handler below and reaches the waiters unchanged.
                            error = std::make_exception_ptr(self->DecodeError(index, failure.what()));
                        } catch (...) {
                        }
                    } else {
                        try {
                            // Must come before the waiters complete, since they go on to load the
                            // asset synchronously and expect its image to be there. If it throws,
                            // they get that error instead.
                            self->Install(index, std::move(*image));
                        } catch (...) {
                            error = std::current_exception();
                        }
                    }
                    for (auto& waiter : waiters) {
                        if (error) {
                            waiter.TrySetException(error);
                        } else {
                            waiter.TrySetResult();
                        }
                    }
                });
        }
        // Each load waits on its own source, so cancelling one leaves the others waiting. The
        // source is moved into the entry, as a copy kept here would stop Unload from cancelling
        // the task by dropping it.
        TaskCompletionSource<> waiter;
        waits.push_back(waiter.Task());
        pending->waiters.push_back(std::move(waiter));
    }
    // All decodes were started before the first wait. The first error or cancellation ends the
    // loop, while the remaining decodes run on and are still installed.
    for (Task<>& wait : waits) co_await WithCancellation(std::move(wait), token);
}

Task<std::shared_ptr<Object>> AssetBundle::LoadAssetAsync(std::string name, AssetType type, CancellationToken token) {
    // Holds the bundle across the co_await, where the caller may let go of its last reference;
    // members are used again afterwards.
    auto keepAlive = std::static_pointer_cast<AssetBundle>(shared_from_this());
    RequireOpen();
    auto index = Find(name, type);
    if (!index) co_return nullptr;
    // (A named list: GCC cannot keep a braced list alive across co_await.)
    std::vector<size_t> images;
    if (auto image = UndecodedImageOf(*index)) images.push_back(*image);
    co_await DecodeInBackground(std::move(images), token);
    // Looks the name up again now that the image is decoded; what is left to do runs on the main
    // thread.
    co_return LoadAsset(name, type);
}

Task<AssetBundle::ObjectList> AssetBundle::LoadAssetWithSubAssetsAsync(std::string name, AssetType type,
                                                                       CancellationToken token) {
    auto keepAlive = std::static_pointer_cast<AssetBundle>(shared_from_this());
    RequireOpen();
    auto index = Find(name, type);
    if (!index) co_return ObjectList{};
    std::vector<size_t> images;
    // One image is enough: an atlas's sprites, or the sprites cut from a texture, all use that
    // same texture.
    if (auto image = UndecodedImageOf(*index)) images.push_back(*image);
    co_await DecodeInBackground(std::move(images), token);
    co_return LoadAssetWithSubAssets(name, type);
}

Task<AssetBundle::ObjectList> AssetBundle::LoadAllAssetsAsync(AssetType type, CancellationToken token) {
    auto keepAlive = std::static_pointer_cast<AssetBundle>(shared_from_this());
    RequireOpen();
    // A set, because several assets can need one image: sprites 4 and 5 cut from texture 2 give
    // just {2}. It also puts the reads in manifest order.
    std::set<size_t> images;
    for (size_t index : Matching(type)) {
        if (auto image = UndecodedImageOf(index)) images.insert(*image);
    }
    std::vector<size_t> list(images.begin(), images.end());
    co_await DecodeInBackground(std::move(list), token);
    co_return LoadAllAssets(type);
}

}  // namespace engine
