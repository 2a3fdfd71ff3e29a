// The page of simhost serve. It polls /api/state a few times a second and
// fetches a gauge's picture only when the server says it changed, the plan
// when another is loaded, and the track from the last point it has. A click
// on a picture is sent as a click at that gauge pixel; the pointer shows
// where the gauge has a mouse area. Nothing is downloaded from elsewhere.
'use strict';

const pollMs = 250;
const $ = (id) => document.getElementById(id);
// The server's token for this run, from the page's own HTML: every request
// that changes the flight carries it, which a page of another site cannot.
const token = document.querySelector('meta[name="serve-token"]').content;
const maxPlanBytes = 256 * 1024;

const view = {
  state: null,
  gauges: {},          // name -> {width, height, areas: [[x, y, w, h], ...]}
  gaugesVersion: -1,
  pictures: {fmc: -1, panel: -1, display: -1},
  plan: null,
  planVersion: -1,
  flight: -1,
  track: [],           // [[lat, lon], ...]
  flown: [],           // the vertical profile flown: [[NM along the route, ft], ...]
  plansListed: '',
};

async function getJson(url) {
  const r = await fetch(url, {cache: 'no-store'});
  if (!r.ok) throw new Error(url + ': ' + r.status);
  return r.json();
}

async function post(url, body) {
  const r = await fetch(url, {method: 'POST', headers: {'Content-Type': 'application/json', 'X-Serve-Token': token},
                              body: JSON.stringify(body || {})});
  let answer = {};
  try { answer = await r.json(); } catch (e) { /* an empty answer */ }
  if (!r.ok) throw new Error(answer.error || (url + ': ' + r.status));
  return answer;
}

function say(text, isError) {
  const m = $('message');
  m.textContent = text || '';
  m.className = isError ? 'error' : '';
}

// ---- Gauges: pictures, clicks, pointer -------------------------------------

function gaugePixel(img, name, event) {
  const g = view.gauges[name];
  if (!g) return null;
  const r = img.getBoundingClientRect();
  const x = Math.floor((event.clientX - r.left) * g.width / r.width);
  const y = Math.floor((event.clientY - r.top) * g.height / r.height);
  if (x < 0 || y < 0 || x >= g.width || y >= g.height) return null;
  return {x, y};
}

function areaAt(name, p) {
  const g = view.gauges[name];
  return g ? g.areas.find(([x, y, w, h]) => p.x >= x && p.x < x + w && p.y >= y && p.y < y + h) : undefined;
}

function inArea(name, p) { return !!areaAt(name, p); }

// The wheel over a knob turns it: a click on the knob's half that turns it
// that way (the area under the pointer, or the nearest other half).
function knobClick(name, p, up) {
  const g = view.gauges[name], here = areaAt(name, p);
  if (!g || !here || !here[4]) return null;
  const want = up ? 'up' : 'down';
  let best = here[4] === want ? here : null, bestDistance = Infinity;
  const centre = (a) => [a[0] + a[2] / 2, a[1] + a[3] / 2];
  if (!best) {
    const [hx, hy] = centre(here);
    for (const a of g.areas) {
      if (a[4] !== want) continue;
      const [ax, ay] = centre(a), d = Math.hypot(ax - hx, ay - hy);
      if (d < bestDistance) { best = a; bestDistance = d; }
    }
    if (bestDistance > 60) return null;
  }
  const [cx, cy] = centre(best);
  return {x: Math.floor(cx), y: Math.floor(cy)};
}

function wireGauge(name) {
  const img = $(name);
  img.addEventListener('mousemove', (e) => {
    const p = gaugePixel(img, name, e);
    img.classList.toggle('area', !!p && inArea(name, p));
  });
  img.addEventListener('mouseleave', () => img.classList.remove('area'));
  img.addEventListener('click', (e) => {
    const p = gaugePixel(img, name, e);
    if (!p) return;
    post('/api/click', {gauge: name, x: p.x, y: p.y}).catch((err) => say(err.message, true));
  });
  img.addEventListener('wheel', (e) => {
    const p = gaugePixel(img, name, e);
    const k = p && e.deltaY !== 0 ? knobClick(name, p, e.deltaY < 0) : null;
    if (!k) return;
    e.preventDefault();
    post('/api/click', {gauge: name, x: k.x, y: k.y}).catch((err) => say(err.message, true));
  }, {passive: false});
}

// The display is shown when the server has one on its panel.
function showPictures(s) {
  $('display-box').hidden = !s.pictures.display;
  for (const name of ['fmc', 'panel', 'display']) {
    const p = s.pictures[name];
    if (p && p.version !== view.pictures[name]) {
      view.pictures[name] = p.version;
      $(name).src = '/api/picture/' + name + '.png?v=' + p.version;
    }
  }
}

// ---- Status strip and controls ---------------------------------------------

function fixed(v, digits) { return v === null || v === undefined ? '-' : Number(v).toFixed(digits); }

function showStatus(s) {
  const a = s.aircraft, ap = s.autopilot;
  $('st-phase').textContent = s.ended ? a.phase + ' (route ended: ' + s.outcome + ')' : a.phase;
  $('st-to').textContent = s.to.ident || '-';
  $('st-to-dist').textContent = s.to.ident ? fixed(s.to.distanceNm, 1) + ' NM' : '';
  $('st-alt').textContent = fixed(a.altitudeFt, 0) + ' ft';
  $('st-spd').textContent = fixed(a.speedKt, 0) + ' kt';
  $('st-hdg').textContent = fixed(a.headingDeg, 0).padStart(3, '0') + '\u00b0';
  $('st-vs').textContent = fixed(a.verticalSpeedFpm, 0) + ' fpm';
  $('st-ap').textContent = (ap.master ? 'ON' : 'off') + (ap.autothrottle ? ' A/THR' : '') +
      (ap.headingMode ? ' HDG' : '') + (ap.altitudeHold ? ' ALT' : '') +
      ' | ' + fixed(ap.heading, 0) + '\u00b0 ' + fixed(ap.altitude, 0) + ' ft ' +
      fixed(ap.verticalSpeed, 0) + ' fpm ' + fixed(ap.speed, 0) + ' kt';
  $('st-time').textContent = s.clock;
  $('st-scale').textContent = '\u00d7' + s.scale + (s.paused ? ' (paused)' : '');
  $('pause').textContent = s.paused ? 'Resume' : 'Pause';
  $('pause').disabled = s.ended;
  $('plan-name').textContent = s.plan;
  if (document.activeElement !== $('scale')) showScale(s.scale);
  $('flight-note').textContent = s.ended
      ? 'The flight has ended (' + s.outcome + '). Restart flies it again from the departure.'
      : s.handFlown
      ? 'Autopilot off: the aircraft is yours. It holds its heading, altitude and speed until the autopilot is engaged again (AP on the panel).'
      : '';
  if (s.message !== view.lastMessage) {
    view.lastMessage = s.message;
    say(s.message, s.messageIsError);
  }
}

// The scale in use is shown even when the list lacks it (set by --scale).
function showScale(scale) {
  const select = $('scale'), text = String(scale);
  if (![...select.options].some((o) => o.value === text)) {
    const o = document.createElement('option');
    o.textContent = text;
    const after = [...select.options].find((x) => Number(x.value) > scale);
    select.insertBefore(o, after || null);
  }
  select.value = text;
}

async function refreshPlans() {
  const list = await getJson('/api/plans');
  const text = list.plans.join('\n');
  if (text === view.plansListed) return;
  view.plansListed = text;
  const select = $('plans');
  select.textContent = '';
  for (const name of list.plans) {
    const o = document.createElement('option');
    o.textContent = name;
    select.appendChild(o);
  }
  if (view.state) select.value = view.state.plan;
}

function wireControls() {
  $('pause').addEventListener('click', () =>
    post(view.state && view.state.paused ? '/api/resume' : '/api/pause').catch((e) => say(e.message, true)));
  $('scale').addEventListener('change', () =>
    post('/api/scale', {scale: Number($('scale').value)}).catch((e) => say(e.message, true)));
  $('restart').addEventListener('click', () => post('/api/restart').catch((e) => say(e.message, true)));
  $('load').addEventListener('click', () =>
    post('/api/load', {plan: $('plans').value}).catch((e) => say(e.message, true)));
  $('upload').addEventListener('change', async () => {
    const file = $('upload').files[0];
    if (!file) return;
    try {
      if (file.size > maxPlanBytes) throw new Error(file.name + ': a plan file is at most 256 KiB');
      const r = await fetch('/api/upload?name=' + encodeURIComponent(file.name),
                            {method: 'POST', headers: {'Content-Type': 'application/octet-stream', 'X-Serve-Token': token},
                             body: file});
      const answer = await r.json().catch(() => ({}));
      if (!r.ok) throw new Error(answer.error || ('upload: ' + r.status));
      say('loaded ' + answer.plan, false);
      view.plansListed = '';
      refreshPlans();
    } catch (e) {
      say(e.message, true);
    }
    $('upload').value = '';
  });
}

// ---- Map: route, waypoints, track, aircraft, graticule, scale bar ------------

function projection(canvas, plan, track, aircraft) {
  const pts = plan.waypoints.map((w) => [w.lat, w.lon]).concat(track);
  if (aircraft) pts.push([aircraft.lat, aircraft.lon]);
  let s = 90, n = -90, w = 180, e = -180;
  for (const [lat, lon] of pts) {
    s = Math.min(s, lat); n = Math.max(n, lat); w = Math.min(w, lon); e = Math.max(e, lon);
  }
  const midLat = (s + n) / 2;
  const k = Math.max(Math.cos(midLat * Math.PI / 180), 0.05);
  const pad = 40;
  const spanX = Math.max((e - w) * k, 0.05), spanY = Math.max(n - s, 0.05);
  const scale = Math.min((canvas.width - 2 * pad) / spanX, (canvas.height - 2 * pad) / spanY);
  const cx = (w + e) / 2, cy = midLat;
  return {
    k, scale,
    x: (lon) => canvas.width / 2 + (lon - cx) * k * scale,
    y: (lat) => canvas.height / 2 - (lat - cy) * scale,
    lon: (x) => cx + (x - canvas.width / 2) / (k * scale),
    lat: (y) => cy - (y - canvas.height / 2) / scale,
  };
}

function niceStep(span, wanted) {
  const raw = span / wanted;
  const steps = [1 / 60, 2 / 60, 5 / 60, 10 / 60, 0.25, 0.5, 1, 2, 5, 10, 20, 30];
  return steps.find((v) => v >= raw) || 30;
}

function drawGraticule(c, p, canvas) {
  const west = p.lon(0), east = p.lon(canvas.width), north = p.lat(0), south = p.lat(canvas.height);
  const step = niceStep(Math.max(east - west, north - south), 6);
  c.strokeStyle = '#23405a';
  c.fillStyle = '#5b7a96';
  c.lineWidth = 1;
  c.font = '10px monospace';
  const label = (v, pos, neg) => {
    const d = Math.abs(v), deg = Math.floor(d + 1e-9), min = Math.round((d - deg) * 60);
    return (v >= 0 ? pos : neg) + deg + '\u00b0' + (min ? String(min).padStart(2, '0') + "'" : '');
  };
  for (let lon = Math.ceil(west / step) * step; lon <= east; lon += step) {
    const x = p.x(lon);
    c.beginPath(); c.moveTo(x, 0); c.lineTo(x, canvas.height); c.stroke();
    c.fillText(label(lon, 'E', 'W'), x + 2, canvas.height - 4);
  }
  for (let lat = Math.ceil(south / step) * step; lat <= north; lat += step) {
    const y = p.y(lat);
    c.beginPath(); c.moveTo(0, y); c.lineTo(canvas.width, y); c.stroke();
    c.fillText(label(lat, 'N', 'S'), 2, y - 2);
  }
}

function drawScaleBar(c, p, canvas) {
  const nmPerPixel = 60 / p.scale;          // a degree of latitude is 60 NM
  const target = nmPerPixel * canvas.width / 5;
  const nm = [1, 2, 5, 10, 20, 25, 50, 100, 200, 500, 1000].reverse().find((v) => v <= target) || 1;
  const px = nm / nmPerPixel, x = canvas.width - px - 16, y = 18;
  c.strokeStyle = '#dde3ea'; c.fillStyle = '#dde3ea'; c.lineWidth = 2;
  c.beginPath(); c.moveTo(x, y); c.lineTo(x + px, y);
  c.moveTo(x, y - 5); c.lineTo(x, y + 5); c.moveTo(x + px, y - 5); c.lineTo(x + px, y + 5); c.stroke();
  c.font = '11px sans-serif';
  c.fillText(nm + ' NM', x + px / 2 - 14, y + 16);
}

function drawMap() {
  const canvas = $('map'), c = canvas.getContext('2d');
  c.clearRect(0, 0, canvas.width, canvas.height);
  const plan = view.plan, s = view.state;
  if (!plan || plan.waypoints.length === 0) return;
  const a = s ? s.aircraft : null;
  const p = projection(canvas, plan, view.track, a);
  drawGraticule(c, p, canvas);
  // The planned route.
  c.strokeStyle = '#4f9dff'; c.lineWidth = 2; c.setLineDash([6, 4]);
  c.beginPath();
  plan.waypoints.forEach((w, i) => (i ? c.lineTo(p.x(w.lon), p.y(w.lat)) : c.moveTo(p.x(w.lon), p.y(w.lat))));
  c.stroke(); c.setLineDash([]);
  // Waypoints, labelled; TOC and TOD as diamonds.
  c.font = '11px monospace';
  for (const w of plan.waypoints) {
    const x = p.x(w.lon), y = p.y(w.lat);
    const profile = w.kind === 'TOC' || w.kind === 'TOD';
    c.fillStyle = profile ? '#ffb347' : '#ffffff';
    c.beginPath();
    if (profile) { c.moveTo(x, y - 5); c.lineTo(x + 5, y); c.lineTo(x, y + 5); c.lineTo(x - 5, y); c.closePath(); }
    else c.arc(x, y, 3, 0, 2 * Math.PI);
    c.fill();
    c.fillText(w.label, x + 6, y - 5);
  }
  // The flown track.
  if (view.track.length > 1) {
    c.strokeStyle = '#7dff9a'; c.lineWidth = 2;
    c.beginPath();
    view.track.forEach(([lat, lon], i) => (i ? c.lineTo(p.x(lon), p.y(lat)) : c.moveTo(p.x(lon), p.y(lat))));
    c.stroke();
  }
  // The aircraft, pointing along its heading.
  if (a) {
    const x = p.x(a.lon), y = p.y(a.lat), h = a.headingDeg * Math.PI / 180;
    c.save(); c.translate(x, y); c.rotate(h);
    c.fillStyle = '#ffe14d'; c.strokeStyle = '#000'; c.lineWidth = 1;
    c.beginPath(); c.moveTo(0, -10); c.lineTo(7, 8); c.lineTo(0, 4); c.lineTo(-7, 8); c.closePath();
    c.fill(); c.stroke(); c.restore();
  }
  drawScaleBar(c, p, canvas);
}

// ---- Vertical profile: planned and flown, TOC/TOD, the 3 degree path ---------

const maxFlownPoints = 2000;
const feetPerNm = 6076.12;
const glidePathFeetPerNm = Math.tan(3 * Math.PI / 180) * feetPerNm;
// Where a flight must end EXEC: this far from the destination, between these
// heights above the field.
const arrivalWindow = {nm: 3, lowestFt: 500, highestFt: 1500};

// Adds the aircraft's place on the profile, once a change. The page keeps
// the history itself: past its size, every other point is dropped, so a long
// flight is kept whole at a coarser step.
function recordFlown(s) {
  const a = s.aircraft;
  if (!Number.isFinite(a.alongRouteNm) || !Number.isFinite(a.altitudeFt)) return;
  const last = view.flown[view.flown.length - 1];
  if (last && Math.abs(last[0] - a.alongRouteNm) < 0.01 && Math.abs(last[1] - a.altitudeFt) < 1) return;
  view.flown.push([a.alongRouteNm, a.altitudeFt]);
  if (view.flown.length > maxFlownPoints) view.flown = view.flown.filter((p, i) => i % 2 === 0 || i === view.flown.length - 1);
}

// The canvas holds as many pixels as it shows, so lines and labels are sharp.
function fitCanvas(canvas) {
  const ratio = window.devicePixelRatio || 1;
  const w = Math.max(1, Math.round(canvas.clientWidth * ratio)), h = Math.max(1, Math.round(canvas.clientHeight * ratio));
  if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
  return ratio;
}

function roundStep(span, count) {
  const wanted = span / count, base = Math.pow(10, Math.floor(Math.log10(Math.max(wanted, 1e-9))));
  return [1, 2, 5, 10].map((m) => m * base).find((v) => v >= wanted);
}

function drawProfile() {
  const canvas = $('profile'), ratio = fitCanvas(canvas), c = canvas.getContext('2d');
  c.setTransform(ratio, 0, 0, ratio, 0, 0);
  const width = canvas.width / ratio, height = canvas.height / ratio;
  c.clearRect(0, 0, width, height);
  const plan = view.plan;
  if (!plan || plan.waypoints.length < 2) return;
  const w = plan.waypoints, destination = w[w.length - 1];
  const total = Math.max(destination.distanceNm, 1);
  let highest = 0, lowest = Infinity;
  for (const p of w) { highest = Math.max(highest, p.altitudeFt); lowest = Math.min(lowest, p.altitudeFt); }
  for (const [, ft] of view.flown) { highest = Math.max(highest, ft); lowest = Math.min(lowest, ft); }
  const floor = Math.min(0, lowest), ceiling = Math.max(highest * 1.08, floor + 2000);
  const x0 = 44, x1 = width - 8, y0 = 6, y1 = height - 16;
  const px = (nm) => x0 + nm / total * (x1 - x0);
  const py = (ft) => y1 - (ft - floor) / (ceiling - floor) * (y1 - y0);

  // Grid and scales: thousands of feet up the side, NM along the bottom.
  c.font = '10px monospace'; c.lineWidth = 1; c.strokeStyle = '#23405a'; c.fillStyle = '#5b7a96';
  c.textAlign = 'right'; c.textBaseline = 'middle';
  const feetStep = roundStep(ceiling - floor, 4);
  for (let ft = Math.ceil(floor / feetStep) * feetStep; ft <= ceiling; ft += feetStep) {
    c.beginPath(); c.moveTo(x0, py(ft)); c.lineTo(x1, py(ft)); c.stroke();
    c.fillText(ft >= 1000 || ft <= -1000 ? (ft / 1000) + 'k ft' : ft + ' ft', x0 - 3, py(ft));
  }
  c.textAlign = 'center'; c.textBaseline = 'top';
  const nmStep = roundStep(total, Math.max(2, Math.floor((x1 - x0) / 60)));
  for (let nm = 0; nm <= total + 1e-9; nm += nmStep) {
    c.beginPath(); c.moveTo(px(nm), y0); c.lineTo(px(nm), y1); c.stroke();
    c.fillText(nm + (nm === 0 ? ' NM' : ''), Math.max(px(nm), x0 + 14), y1 + 3);
  }

  // The 3 degree path into the destination, and the window EXEC must end in.
  const back = Math.min(total, (ceiling - destination.altitudeFt) / glidePathFeetPerNm);
  c.strokeStyle = '#ff7be5'; c.lineWidth = 1.5; c.setLineDash([5, 4]);
  c.beginPath(); c.moveTo(px(total), py(destination.altitudeFt));
  c.lineTo(px(total - back), py(destination.altitudeFt + back * glidePathFeetPerNm)); c.stroke();
  c.setLineDash([]);
  const windowX = px(Math.max(total - arrivalWindow.nm, 0));
  c.lineWidth = 4;
  c.beginPath(); c.moveTo(windowX, py(destination.altitudeFt + arrivalWindow.lowestFt));
  c.lineTo(windowX, py(destination.altitudeFt + arrivalWindow.highestFt)); c.stroke();

  // The plan: each waypoint at its planned altitude; TOC and TOD named.
  c.strokeStyle = '#4f9dff'; c.fillStyle = '#4f9dff'; c.lineWidth = 2;
  c.beginPath();
  w.forEach((p, i) => (i ? c.lineTo(px(p.distanceNm), py(p.altitudeFt)) : c.moveTo(px(p.distanceNm), py(p.altitudeFt))));
  c.stroke();
  c.font = 'bold 10px monospace'; c.textBaseline = 'bottom';
  for (const p of w) {
    const x = px(p.distanceNm), y = py(p.altitudeFt);
    if (p.kind === 'TOC' || p.kind === 'TOD') {
      c.fillStyle = '#ffb347';
      c.beginPath(); c.moveTo(x, y - 4); c.lineTo(x + 4, y); c.lineTo(x, y + 4); c.lineTo(x - 4, y); c.closePath(); c.fill();
      c.fillText(p.kind, Math.min(Math.max(x, x0 + 12), x1 - 12), y - 5);
    } else {
      c.fillStyle = '#4f9dff';
      c.beginPath(); c.arc(x, y, 2, 0, 2 * Math.PI); c.fill();
    }
  }

  // The flight so far, and the aircraft where it is now.
  if (view.flown.length > 1) {
    c.strokeStyle = '#7dff9a'; c.lineWidth = 2;
    c.beginPath();
    view.flown.forEach(([nm, ft], i) => (i ? c.lineTo(px(nm), py(ft)) : c.moveTo(px(nm), py(ft))));
    c.stroke();
  }
  const now = view.flown[view.flown.length - 1];
  if (now) {
    c.fillStyle = '#ffe14d'; c.strokeStyle = '#000'; c.lineWidth = 1;
    c.beginPath(); c.arc(px(now[0]), py(now[1]), 4, 0, 2 * Math.PI); c.fill(); c.stroke();
  }
}

// ---- Polling ----------------------------------------------------------------

async function poll() {
  try {
    const s = await getJson('/api/state');
    view.state = s;
    if (s.gaugesVersion !== view.gaugesVersion) {
      const g = await getJson('/api/gauges');
      view.gauges = g.gauges;
      view.gaugesVersion = g.version;
    }
    showPictures(s);
    if (s.planVersion !== view.planVersion) {
      view.plan = await getJson('/api/plan');
      view.planVersion = view.plan.version;
      view.plansListed = '';
      refreshPlans().catch(() => {});
    }
    if (s.flight !== view.flight) { view.flight = s.flight; view.track = []; view.flown = []; }
    recordFlown(s);
    if (s.trackLength > view.track.length) {
      const t = await getJson('/api/track?flight=' + s.flight + '&from=' + view.track.length);
      if (t.flight === view.flight && t.from === view.track.length) view.track = view.track.concat(t.points);
    }
    showStatus(s);
    drawMap();
    drawProfile();
  } catch (e) {
    say('simhost does not answer: ' + e.message, true);
  }
  setTimeout(poll, pollMs);
}

wireGauge('fmc');
wireGauge('panel');
wireGauge('display');
wireControls();
refreshPlans().catch(() => {});
poll();
