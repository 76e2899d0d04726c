// Runs the web page in headless Chromium against the desktop build's own runs (scripts/web-test prepares
// both): serves the page on 127.0.0.1, lets the bot play with a seed and compares its lines with the
// desktop's, compares the picture of a level with the desktop's headless one, and drives a pinch and a tap
// through Chromium's touch events. Prints figures (load time, frame rate, memory) and writes the pictures
// it took to the output folder.
//
//   node page_test.mjs --page DIR --chromium PATH --playwright-dir DIR --native-lines FILE --native-shot PNG
//                      --out DIR [--levels 1-5]
import { createRequire } from "node:module";
import { createServer } from "node:http";
import { readFileSync, writeFileSync, mkdirSync, statSync } from "node:fs";
import { join, extname, normalize } from "node:path";
import { parseArgs } from "node:util";

const { values: args } = parseArgs({
  options: {
    page: { type: "string" }, "native-lines": { type: "string" }, "native-shot": { type: "string" },
    out: { type: "string" }, levels: { type: "string", default: "1-5" }, "playwright-dir": { type: "string" },
    chromium: { type: "string" },
  },
});
const require = createRequire(join(args["playwright-dir"], "node_modules") + "/");
const { chromium } = require("playwright-core");
mkdirSync(args.out, { recursive: true });

const failures = [];
const fail = (text) => { failures.push(text); console.log("FAIL: " + text); };

// ---- the page's server: its own folder, nothing else ----
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".data": "application/octet-stream" };
let servedBytes = 0;
const server = createServer((request, response) => {
  const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname)).replace(/^(\.\.[/\\])+/, "");
  const file = join(args.page, path === "/" ? "index.html" : path);
  try {
    if (!file.startsWith(args.page) || !statSync(file).isFile()) throw new Error("not a file");
    const body = readFileSync(file);
    servedBytes += body.length;
    response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
    response.end(body);
  } catch {
    response.writeHead(404);
    response.end();
  }
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

const browser = await chromium.launch({
  executablePath: args.chromium,
  args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required"],
});

// Opens the page with the game's arguments and collects what the game prints.
async function open(gameArgs, viewport, options = {}) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: 1, hasTouch: !!options.touch });
  const page = await context.newPage();
  // The longest gap between two animation frames: a frame that work on the main thread held up.
  await page.addInitScript(() => {
    window.longestFrameMs = 0;
    let last = 0;
    const tick = (now) => { if (last) window.longestFrameMs = Math.max(window.longestFrameMs, now - last); last = now; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const lines = [];
  page.on("console", (message) => { if (message.type() === "log") lines.push(...message.text().split("\n")); });
  page.on("pageerror", (error) => lines.push("pageerror: " + error.message));
  const started = Date.now();
  await page.goto(`${origin}/index.html?args=${encodeURIComponent(gameArgs.join(" "))}`);
  return { context, page, lines, started };
}
const exited = (page, timeout) => page.waitForFunction(() => window.findscapeExit !== undefined, null, { timeout, polling: 200 });
async function waitForLine(run, pattern, timeout) {
  const until = Date.now() + timeout;
  while (Date.now() < until) {
    const line = run.lines.find((l) => pattern.test(l));
    if (line) return line;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  throw new Error("no line " + pattern + " within " + timeout + " ms; the last lines:\n" + run.lines.slice(-15).join("\n"));
}

// ---- 1. the bot plays with a seed: the same lines as on the desktop ----
const kept = (line) => /^(frame +\d+ +screen |level \d+:|autoplay:)/.test(line);
{
  const run = await open(["--headless", "--autoplay", "--levels", args.levels, "--seed", "1"], { width: 540, height: 960 });
  const mainShown = await waitForLine(run, /screen MainLayer shown/, 60000);
  const mainSeconds = (Date.now() - run.started) / 1000;
  console.log(`figure: page open to the main screen ${mainSeconds.toFixed(2)} s (${mainShown.trim()})`);
  await exited(run.page, 600000);
  const code = await run.page.evaluate(() => window.findscapeExit);
  if (code !== 0) fail(`the bot's run ended with ${code}`);
  const memory = await run.page.evaluate(() => (performance.memory ? performance.memory.usedJSHeapSize : 0));
  const wasmBytes = await run.page.evaluate(() => (window.Module.HEAP8 ? window.Module.HEAP8.length : 0));
  console.log(`figure: memory in play: wasm heap ${(wasmBytes / 1048576).toFixed(1)} MB, JavaScript heap ${(memory / 1048576).toFixed(1)} MB`);
  const web = run.lines.filter(kept);
  const native = readFileSync(args["native-lines"], "utf8").split("\n").filter(kept);
  writeFileSync(join(args.out, "bot-web.txt"), run.lines.join("\n") + "\n");
  if (web.join("\n") !== native.join("\n")) {
    for (let i = 0; i < Math.max(web.length, native.length); ++i) {
      if (web[i] !== native[i]) { fail(`bot line ${i + 1}: page "${web[i]}", desktop "${native[i]}"`); break; }
    }
  } else {
    console.log(`bot: the page's ${web.length} lines are the desktop's`);
  }
  for (const line of web.filter((l) => /^(level|autoplay)/.test(l))) console.log("  " + line);

  // The saves outlive the page: after a reload the writable folder holds the same files, read back from
  // IndexedDB before the game starts.
  const listSaves = () => run.page.evaluate(() => {
    const list = (dir) => window.Module.FS.readdir(dir).filter((n) => n !== "." && n !== "..").flatMap((n) => {
      const path = dir + "/" + n;
      return window.Module.FS.isDir(window.Module.FS.stat(path).mode) ? list(path) : [path];
    });
    return list("/save").filter((path) => !path.endsWith(".log")).sort();
  });
  const saved = await listSaves();
  await run.page.waitForTimeout(500);  // the last save's mirroring into IndexedDB runs
  await run.page.goto(`${origin}/index.html?args=${encodeURIComponent("--headless --frames 1")}`);
  await exited(run.page, 60000);
  const reloaded = await listSaves();
  if (!saved.length || JSON.stringify(saved) !== JSON.stringify(reloaded)) {
    fail(`the saves after a reload are [${reloaded}], before it [${saved}]`);
  } else {
    console.log(`saves: ${saved.length} files kept over a reload (${saved.join(", ")})`);
  }
  await run.context.close();
}

// ---- 2. a level's picture: drawn by the browser (WebGL), compared with the desktop's headless one ----
async function compareImages(page, aBytes, bBytes) {
  return page.evaluate(async ([a, b]) => {
    const decode = async (base64) => {
      const bitmap = await createImageBitmap(await (await fetch("data:image/png;base64," + base64)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext("2d");
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height);
    };
    const [x, y] = [await decode(a), await decode(b)];
    if (x.width !== y.width || x.height !== y.height) return { size: `${x.width}x${x.height} against ${y.width}x${y.height}` };
    let total = 0, far = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      const d = Math.max(Math.abs(x.data[i] - y.data[i]), Math.abs(x.data[i + 1] - y.data[i + 1]), Math.abs(x.data[i + 2] - y.data[i + 2]));
      total += d;
      if (d > 48) ++far;
    }
    const pixels = x.data.length / 4;
    return { mean: total / pixels, farShare: far / pixels };
  }, [Buffer.from(aBytes).toString("base64"), Buffer.from(bBytes).toString("base64")]);
}
{
  const run = await open(["--level", "1", "--seed", "1", "--consent", "yes"], { width: 540, height: 960 });
  await waitForLine(run, /level 1 announced/, 60000);
  const longest = await run.page.evaluate(() => window.longestFrameMs);
  console.log(`figure: the longest frame from the page's start to level 1 shown: ${longest.toFixed(0)} ms (work runs on the main thread)`);
  await run.page.evaluate(() => { window.longestFrameMs = 0; });
  await run.page.waitForTimeout(3000);  // the level's opening settles, as it has in the desktop's picture
  const steady = await run.page.evaluate(() => window.longestFrameMs);
  console.log(`figure: the longest frame in the 3 s after level 1 shows: ${steady.toFixed(0)} ms`);
  await run.page.evaluate(() => { document.getElementById("fullscreen").style.display = "none"; });
  const png = await run.page.screenshot({ path: join(args.out, "level-web.png") });
  const result = await compareImages(run.page, png, readFileSync(args["native-shot"]));
  if (result.size) {
    fail("the level's picture is " + result.size);
  } else {
    console.log(`picture: mean difference ${result.mean.toFixed(2)} of 255, ${(100 * result.farShare).toFixed(2)} % of the pixels far off`);
    // WebGL and the desktop's software renderer sample and blend a little differently; the scene is the same.
    if (result.mean > 6 || result.farShare > 0.03) fail("the level's picture differs from the desktop's");
  }
  await run.context.close();
}

// ---- 3. a player's page: windowed level 1 with touch; a pinch zooms the scene and a tap reaches the game ----
for (const [name, viewport] of [["phone", { width: 390, height: 844 }], ["desktop", { width: 1280, height: 800 }]]) {
  const run = await open(["--level", "1", "--seed", "1", "--consent", "yes"], viewport, { touch: name === "phone" });
  await waitForLine(run, /level 1 announced/, 60000);
  await run.page.waitForTimeout(1500);
  await run.page.screenshot({ path: join(args.out, `page-${name}.png`) });
  if (name === "phone") {
    // Frames per second in the page, over two seconds of level 1.
    const fps = await run.page.evaluate(() => new Promise((resolve) => {
      let frames = 0; const start = performance.now();
      const tick = () => { ++frames; if (performance.now() - start < 2000) requestAnimationFrame(tick); else resolve(frames / ((performance.now() - start) / 1000)); };
      requestAnimationFrame(tick);
    }));
    console.log(`figure: level 1 in the page at ${fps.toFixed(1)} animation frames per second (${viewport.width}x${viewport.height})`);
    const cdp = await run.context.newCDPSession(run.page);
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
    const cx = viewport.width / 2, cy = viewport.height / 2;
    const before = await run.page.screenshot();
    await touch("touchStart", [[cx - 40, cy], [cx + 40, cy]]);
    for (let step = 1; step <= 10; ++step) {
      await touch("touchMove", [[cx - 40 - 12 * step, cy], [cx + 40 + 12 * step, cy]]);
      await run.page.waitForTimeout(30);
    }
    await touch("touchEnd", []);
    await run.page.waitForTimeout(800);
    const pinched = await run.page.screenshot({ path: join(args.out, "page-phone-pinched.png") });
    const zoom = await compareImages(run.page, before, pinched);
    console.log(`pinch: the picture changed by ${zoom.mean.toFixed(2)} on average`);
    if (!(zoom.mean > 4)) fail("a pinch did not zoom the scene");
    // A tap on the scene: the game judges it.
    await touch("touchStart", [[cx, cy + 60]]);
    await run.page.waitForTimeout(60);
    await touch("touchEnd", []);
    await run.page.waitForTimeout(300);
    const tapped = await run.page.screenshot({ path: join(args.out, "page-phone-tapped.png") });
    const tap = await compareImages(run.page, pinched, tapped);
    console.log(`tap: ${(100 * tap.farShare).toFixed(2)} % of the picture changed`);
    // A tap beside the targets costs a heart and shakes the scene: some of the picture changes.
    if (!(tap.farShare > 0.001)) fail("a tap changed nothing on the screen");

    // A rotation: the canvas takes the new shape and the game draws into all of it.
    await run.page.setViewportSize({ width: viewport.height, height: viewport.width });
    await run.page.waitForTimeout(800);
    const size = await run.page.evaluate(() => [canvas.width, canvas.height]);
    await run.page.screenshot({ path: join(args.out, "page-phone-rotated.png") });
    if (size[0] !== viewport.height || size[1] !== viewport.width) {
      fail(`after a rotation the canvas is ${size[0]}x${size[1]}, the page ${viewport.height}x${viewport.width}`);
    } else {
      console.log(`rotation: the canvas follows the page to ${size[0]}x${size[1]}`);
    }
  }
  await run.context.close();
}

await browser.close();
server.close();
if (failures.length) {
  console.log(`${failures.length} check(s) failed`);
  process.exit(1);
}
console.log("web page: every check passed");
